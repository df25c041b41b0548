/*
 * Works out where preset files live, from the platform's special folders, the XDG data list and
 * two environment overrides. current() starts from standard() and then applies the overrides.
 */
#include "state/PresetDirectories.h"

#include <algorithm>
#include <cstdlib>

namespace vornix
{

namespace
{
    juce::File presetFolderUnder (juce::File::SpecialLocationType location)
    {
        // Joined with forward slashes; the file layer makes the path native.
        return juce::File (juce::File::getSpecialLocation (location).getFullPathName() + "/Kestrune/Vornix Presets/");
    }

    juce::File overriddenOr (const char* variable, const juce::File& fallback)
    {
        // Only a set, non-empty variable wins; its value is taken relative to the working
        // directory when it is not absolute.
        if (const char* value = std::getenv (variable); value != nullptr && *value != 0)
            return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (value));

        return fallback;
    }
} // namespace

std::vector<juce::File> PresetDirectories::sharedFolders (const char* xdgDataDirs)
{
    // The fallback applies both when the variable is unset and when it is an empty string.
    const auto list = juce::String::fromUTF8 (xdgDataDirs != nullptr && *xdgDataDirs != 0 ? xdgDataDirs : "/usr/local/share:/usr/share");

    std::vector<juce::File> folders;
    for (const auto& entry : juce::StringArray::fromTokens (list, ":", {}))
    {
        // Relative entries are invalid in the XDG list and are ignored.
        if (! juce::File::isAbsolutePath (entry))
            continue;

        const auto folder = juce::File (entry).getChildFile ("vornix/presets");
        // A repeated entry such as "/usr/share:/usr/share" keeps only its first position.
        if (std::find (folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back (folder);
    }
    return folders;
}

PresetDirectories PresetDirectories::standard()
{
    return { presetFolderUnder (juce::File::commonApplicationDataDirectory),
             presetFolderUnder (juce::File::userDocumentsDirectory),
             sharedFolders (std::getenv ("XDG_DATA_DIRS")) };
}

PresetDirectories PresetDirectories::current()
{
    auto directories = standard();
    // Setting the common override drops the XDG folders, so the override folder is the only source
    // of installed presets.
    if (const char* value = std::getenv (commonOverrideVariable); value != nullptr && *value != 0)
        directories.shared.clear();

    directories.common = overriddenOr (commonOverrideVariable, directories.common);
    directories.user = overriddenOr (userOverrideVariable, directories.user);
    return directories;
}

} // namespace vornix
