# Where the bundles go. A plain `cmake --install` puts them where Linux hosts
# look for a user's plug-ins (and the Python module in the user's site-packages,
# importable without pip); with an explicit prefix (packaging, root) they go
# under that prefix's lib/vst3, lib/lv2 and lib/python3/dist-packages instead.
# A build folder first set up for the user's folders stays so when set up again.
if(DEFINED ENV{HOME} AND (CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT OR "${VORNIX_BIN_INSTALL_DIR}" STREQUAL "$ENV{HOME}/.local/bin"))
    set(vornix_default_vst3 "$ENV{HOME}/.vst3")
    set(vornix_default_lv2 "$ENV{HOME}/.lv2")
    set(vornix_default_bin "$ENV{HOME}/.local/bin")
    set(vornix_default_vst3_presets "$ENV{HOME}/.vst3/presets/Kestrune/Vornix")
    # A user's install needs no shared copy: the preset box has the built-ins.
    set(vornix_default_shared_presets "")
    if(TARGET vornix_python)
        execute_process(COMMAND "${VORNIX_PYTHON}" -m site --user-site
                        OUTPUT_VARIABLE vornix_default_python OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endif()
else()
    set(vornix_default_vst3 "${CMAKE_INSTALL_PREFIX}/lib/vst3")
    set(vornix_default_lv2 "${CMAKE_INSTALL_PREFIX}/lib/lv2")
    set(vornix_default_bin "${CMAKE_INSTALL_PREFIX}/bin")
    # Where VST3 hosts look for shared presets, and the XDG data folder the
    # plug-in's own preset box searches.
    set(vornix_default_vst3_presets "${CMAKE_INSTALL_PREFIX}/share/vst3/presets/Kestrune/Vornix")
    set(vornix_default_shared_presets "${CMAKE_INSTALL_PREFIX}/share/vornix/presets")
    set(vornix_default_python "${CMAKE_INSTALL_PREFIX}/lib/python3/dist-packages")
endif()

set(VORNIX_VST3_INSTALL_DIR "${vornix_default_vst3}" CACHE PATH "Folder the VST3 bundle is installed into")
set(VORNIX_LV2_INSTALL_DIR "${vornix_default_lv2}" CACHE PATH "Folder the LV2 bundle is installed into")
set(VORNIX_BIN_INSTALL_DIR "${vornix_default_bin}" CACHE PATH "Folder the Standalone app and the renderer are installed into")
set(VORNIX_VST3_PRESET_INSTALL_DIR "${vornix_default_vst3_presets}" CACHE PATH "Folder the built-in presets are installed into as .vstpreset files")
set(VORNIX_SHARED_PRESET_INSTALL_DIR "${vornix_default_shared_presets}" CACHE PATH "Folder the built-in presets are installed into as preset files (empty: none)")

install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:Vornix_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        DESTINATION "${VORNIX_VST3_INSTALL_DIR}" USE_SOURCE_PERMISSIONS)
install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:Vornix_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>"
        DESTINATION "${VORNIX_LV2_INSTALL_DIR}" USE_SOURCE_PERMISSIONS)
install(PROGRAMS "$<TARGET_FILE:Vornix_Standalone>" DESTINATION "${VORNIX_BIN_INSTALL_DIR}")
install(TARGETS vornix-render RUNTIME DESTINATION "${VORNIX_BIN_INSTALL_DIR}")
install(DIRECTORY "${VORNIX_HOST_PRESET_DIR}/vst3/" DESTINATION "${VORNIX_VST3_PRESET_INSTALL_DIR}")
if(VORNIX_SHARED_PRESET_INSTALL_DIR)
    install(DIRECTORY "${VORNIX_HOST_PRESET_DIR}/vornix/" DESTINATION "${VORNIX_SHARED_PRESET_INSTALL_DIR}")
endif()

if(TARGET vornix_python)
    set(VORNIX_PYTHON_INSTALL_DIR "${vornix_default_python}" CACHE PATH "Folder the Python module and its stubs are installed into")
    install(TARGETS vornix_python LIBRARY DESTINATION "${VORNIX_PYTHON_INSTALL_DIR}" COMPONENT python)
    install(FILES "${VORNIX_PYTHON_BUILD_DIR}/vornix.pyi" DESTINATION "${VORNIX_PYTHON_INSTALL_DIR}" COMPONENT python)
endif()

# The embedded typefaces' licences ask for their texts to travel with the product.
set(vornix_font_licences
    /usr/share/doc/fonts-jura/copyright Jura-LICENSE.txt
    /usr/share/doc/fonts-roboto-unhinted/copyright Roboto-LICENSE.txt)
while(vornix_font_licences)
    list(POP_FRONT vornix_font_licences licence_file licence_name)
    install(FILES "${licence_file}" RENAME "${licence_name}" DESTINATION "${VORNIX_VST3_INSTALL_DIR}/Vornix.vst3/Contents/Resources")
    install(FILES "${licence_file}" RENAME "${licence_name}" DESTINATION "${VORNIX_LV2_INSTALL_DIR}/Vornix.lv2")
endwhile()
