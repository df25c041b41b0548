#include "state/PresetDirectories.h"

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
        if (const char* value = std::getenv (variable); value != nullptr && *value != 0)
            return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (value));

        return fallback;
    }
} // namespace

PresetDirectories PresetDirectories::standard()
{
    return { presetFolderUnder (juce::File::commonApplicationDataDirectory),
             presetFolderUnder (juce::File::userDocumentsDirectory) };
}

PresetDirectories PresetDirectories::current()
{
    const auto defaults = standard();
    return { overriddenOr (commonOverrideVariable, defaults.common), overriddenOr (userOverrideVariable, defaults.user) };
}

} // namespace vornix
