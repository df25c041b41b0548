/*
 * Keeps the default editor scale in an XML properties file and reads it back, falling back to 1
 * when the entry is missing or malformed.
 */
#include "state/EditorSettings.h"

#include "state/EditorScale.h"

namespace vornix
{

namespace
{
    constexpr const char* scaleKey = "defaultEditorScale";

    juce::PropertiesFile::Options options()
    {
        juce::PropertiesFile::Options result;
        result.applicationName = "Vornix";
        result.folderName = "Vornix";
        result.filenameSuffix = ".settings";
        result.storageFormat = juce::PropertiesFile::storeAsXML;
        // Every open editor reads the file; one writing it must not tear it for another.
        result.processLock = nullptr;
        return result;
    }
} // namespace

juce::File EditorSettings::defaultFile()
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // An empty or relative XDG_CONFIG_HOME is ignored in favour of ~/.config.
    const auto base = juce::File::isAbsolutePath (xdg) ? juce::File (xdg) : juce::File ("~/.config");
    return base.getChildFile ("Vornix").getChildFile ("editor.settings");
}

EditorSettings::EditorSettings (const juce::File& file) : properties (file, options())
{
}

float EditorSettings::getDefaultScale() const
{
    const auto text = properties.getValue (scaleKey).trim();
    // A missing key reads as empty text and gives 1. Text with anything other than digits, a
    // point, exponent letters or signs is refused: "1.5" gives 1.5, "5" is limited to 2, "large"
    // gives 1.
    if (text.isEmpty() || ! text.containsOnly ("0123456789.eE+-"))
        return 1.0f;

    return EditorScale::limit (text.getDoubleValue());
}

bool EditorSettings::setDefaultScale (float scale)
{
    // The folder may not exist yet; creating it first lets the save succeed on a fresh system.
    properties.getFile().getParentDirectory().createDirectory();
    properties.setValue (scaleKey, (double) EditorScale::limit (scale));
    // The result is saveIfNeeded's, which writes only when a value changed since the last save.
    return properties.saveIfNeeded();
}

} // namespace vornix
