# The editor's embedded assets: the two typefaces, straight from Debian's font
# packages, and the pictures drawn by tools/ArtworkGenerator.cpp (committed as
# PNGs under resources/, so a build needs no generator run).
set(VORNIX_FONT_JURA "/usr/share/fonts/opentype/jura/Jura-Regular.otf"
    CACHE FILEPATH "Jura Regular (Debian package fonts-jura)")
set(VORNIX_FONT_ROBOTO_LIGHT "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Light.ttf"
    CACHE FILEPATH "Roboto Light (Debian package fonts-roboto-unhinted)")

foreach(font IN ITEMS "${VORNIX_FONT_JURA}" "${VORNIX_FONT_ROBOTO_LIGHT}")
    if(NOT EXISTS "${font}")
        message(FATAL_ERROR "Font ${font} not found: install fonts-jura and fonts-roboto-unhinted")
    endif()
endforeach()

set(VORNIX_ARTWORK
    logo.png
    link.png
    load.png
    save.png
    sine_lit.png
    sine_unlit.png
    square_lit.png
    square_unlit.png
    saw_lit.png
    saw_unlit.png
    note_lit.png
    note_unlit.png
    envelope_lit.png
    envelope_unlit.png)
# The same pictures at twice the size the editor shows them, for a scaled-up editor.
list(TRANSFORM VORNIX_ARTWORK REPLACE "\\.png$" "_2x.png" OUTPUT_VARIABLE VORNIX_ARTWORK_2X)
list(APPEND VORNIX_ARTWORK ${VORNIX_ARTWORK_2X})
list(TRANSFORM VORNIX_ARTWORK PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/resources/")

set(vornix_asset_files "${VORNIX_FONT_JURA}" "${VORNIX_FONT_ROBOTO_LIGHT}" ${VORNIX_ARTWORK})

juce_add_binary_data(VornixAssets
    HEADER_NAME VornixBinaryData.h
    NAMESPACE VornixBinaryData
    SOURCES ${vornix_asset_files})

# juceaide's command only depends on the list of names; regenerate when a file changes too.
add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_VornixAssets/JuceLibraryCode/BinaryData1.cpp"
    APPEND DEPENDS ${vornix_asset_files})

# The plug-in is a shared object: the data must be PIC, and its symbols stay
# private to the library instead of being exported to the host.
set_target_properties(VornixAssets PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)

# Draws resources/*.png; run `cmake --build build --target vornix-artwork-update`
# after changing the generator, then commit the pictures.
add_executable(vornix-artwork tools/ArtworkGenerator.cpp)
vornix_use_core(vornix-artwork)
vornix_strict_warnings(tools/ArtworkGenerator.cpp)
add_custom_target(vornix-artwork-update
    COMMAND vornix-artwork "${CMAKE_CURRENT_SOURCE_DIR}/resources"
    COMMENT "Redrawing the editor's pictures into resources/"
    VERBATIM)
