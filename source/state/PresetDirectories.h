#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace vornix
{

// The places preset files live: the installed ones under the common application
// data directory and, as Linux packages put them, "vornix/presets" under each of
// the XDG data folders; the user's own under the documents directory.
// VORNIX_COMMON_PRESET_DIR and VORNIX_USER_PRESET_DIR replace either one (the
// common one also stands alone then), so tests and scripted renders never touch
// a real user's folders.
struct PresetDirectories
{
    juce::File common;
    juce::File user;
    // Searched after `common`, in order; a name found earlier hides the same name later.
    std::vector<juce::File> shared;

    static constexpr const char* commonOverrideVariable = "VORNIX_COMMON_PRESET_DIR";
    static constexpr const char* userOverrideVariable = "VORNIX_USER_PRESET_DIR";

    // The standard places, each replaced by its environment variable when that is set.
    static PresetDirectories current();

    // The standard places alone: ".../Kestrune/Vornix Presets/" under the two system
    // folders, and the shared folders of the XDG data folders.
    static PresetDirectories standard();

    // "<folder>/vornix/presets" for each absolute folder of `xdgDataDirs` (a colon-separated
    // list; empty or unset means "/usr/local/share:/usr/share"), in order, without repeats.
    static std::vector<juce::File> sharedFolders (const char* xdgDataDirs);
};

} // namespace vornix
