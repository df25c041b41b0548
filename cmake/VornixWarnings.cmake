# Strict warnings for the project's own sources only; JUCE's module sources,
# compiled into the same targets, keep their own flags.
function(vornix_strict_warnings)
    set(flags -Wall -Wextra)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # A false positive inside juce_ListenerList.h on g++ 12.
        list(APPEND flags -Wno-dangling-pointer)
    endif()
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${flags}")
endfunction()
