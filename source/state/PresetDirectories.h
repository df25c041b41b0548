#pragma once

#include <juce_core/juce_core.h>

namespace vornix
{

// The two places preset files live: the installed ones under the common
// application data directory and the user's own under the documents directory.
// VORNIX_COMMON_PRESET_DIR and VORNIX_USER_PRESET_DIR replace either one, so tests
// and scripted renders never touch a real user's folders.
struct PresetDirectories
{
    juce::File common;
    juce::File user;

    static constexpr const char* commonOverrideVariable = "VORNIX_COMMON_PRESET_DIR";
    static constexpr const char* userOverrideVariable = "VORNIX_USER_PRESET_DIR";

    // The standard places, each replaced by its environment variable when that is set.
    static PresetDirectories current();

    // The standard places alone: ".../Kestrune/Vornix Presets/" under the two system folders.
    static PresetDirectories standard();
};

} // namespace vornix
