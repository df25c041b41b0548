#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace vornix
{

// The built-in presets in the forms Linux hosts list in their own preset menus:
// LV2 preset resources inside the bundle, VST3 .vstpreset files, and the
// plug-in's own preset files for the shared data folders. Every form carries the
// whole host state chunk of a fresh instance with the preset applied, so a host
// that applies one gets exactly the preset's settings.
class HostPresetExport
{
public:
    struct Preset
    {
        juce::String name;
        juce::MemoryBlock state; // the chunk a host stores
        juce::MemoryBlock presetFile; // the bytes of a .vornix file
    };

    // Every built-in preset, in the preset box's order.
    static std::vector<Preset> builtInPresets();

    static juce::String lv2PresetUri (const juce::String& pluginUri, const juce::String& presetName);
    // The Turtle file holding every preset with its label and state.
    static juce::String lv2PresetsTurtle (const juce::String& pluginUri, const std::vector<Preset>& presets);
    // The manifest entries that let hosts find those presets without loading the plug-in's data.
    static juce::String lv2ManifestEntries (const juce::String& pluginUri, const std::vector<Preset>& presets);

    // A .vstpreset file whose component state is `state`, for this plug-in's component class.
    static juce::MemoryBlock vst3PresetFile (const juce::MemoryBlock& state);
    // The component class as the VST3 preset format writes it: 32 upper-case hex digits.
    static juce::String vst3ComponentClassId();

    static constexpr const char* lv2PresetsFileName = "presets.ttl";

    // Adds the presets to an LV2 bundle the framework has just written: presets.ttl and
    // the manifest entries (the manifest is left alone if it already names them).
    static juce::Result writeLv2 (const std::vector<Preset>& presets, const juce::File& bundle, const juce::String& pluginUri);
    // One "<name>.vstpreset" (or "<name>.vornix") per preset in `folder`, created if needed.
    static juce::Result writeVst3 (const std::vector<Preset>& presets, const juce::File& folder);
    static juce::Result writePresetFiles (const std::vector<Preset>& presets, const juce::File& folder);
};

} // namespace vornix
