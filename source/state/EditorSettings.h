#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace vornix
{

// The user's editor preferences shared by every instance: the size a new editor
// opens at. One small file in the user's configuration folder; a missing or
// unreadable file means the defaults.
class EditorSettings
{
public:
    // $XDG_CONFIG_HOME/Vornix/editor.settings, or ~/.config/Vornix/editor.settings.
    static juce::File defaultFile();

    explicit EditorSettings (const juce::File& file = defaultFile());

    // 1 unless a valid size was stored.
    float getDefaultScale() const;

    // Writes the file at once; false when it could not be written.
    bool setDefaultScale (float scale);

private:
    juce::PropertiesFile properties;
};

} // namespace vornix
