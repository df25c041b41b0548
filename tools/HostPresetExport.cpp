#include "HostPresetExport.h"

#include "PluginProcessor.h"
#include "state/FactoryPresets.h"
#include "state/ParameterState.h"
#include "state/PresetFile.h"

namespace vornix
{

namespace
{
    // The key under which the framework's LV2 wrapper stores and looks for the
    // whole state: the plug-in URI, its separator, "StateString"; the value is the
    // host chunk in base 64, an atom string.
    juce::String lv2StateKey (const juce::String& pluginUri)
    {
        return pluginUri + ":StateString";
    }

    juce::Result writeFileWhole (const juce::File& file, const void* data, size_t size)
    {
        if (! file.replaceWithData (data, size) || file.getSize() != (juce::int64) size)
            return juce::Result::fail ("could not write " + file.getFullPathName());

        return juce::Result::ok();
    }

    juce::Result createFolder (const juce::File& folder)
    {
        if (! folder.createDirectory())
            return juce::Result::fail ("could not create " + folder.getFullPathName());

        return juce::Result::ok();
    }

    void appendLittleEndian (juce::MemoryOutputStream& out, juce::int64 value)
    {
        out.writeInt64 (value); // the stream writes little-endian, as the format wants
    }
} // namespace

std::vector<HostPresetExport::Preset> HostPresetExport::builtInPresets()
{
    std::vector<Preset> presets;

    for (int index = 0; index < FactoryPresets::count; ++index)
    {
        // A fresh instance each time: a preset leaves the parameters it does not
        // name at their defaults, exactly as the renderer's --preset does.
        QuorAudioPluginProcessor processor;
        FactoryPresets::apply (index, processor);

        Preset preset;
        preset.name = FactoryPresets::names()[(size_t) index];
        processor.getStateInformation (preset.state);
        preset.presetFile = PresetFile::serialise (ParameterState::capture (processor.parameters));
        presets.push_back (std::move (preset));
    }

    return presets;
}

juce::String HostPresetExport::lv2PresetUri (const juce::String& pluginUri, const juce::String& presetName)
{
    // Built-in names are plain letters; escaping keeps any later name a valid IRI.
    return pluginUri + ":preset-" + juce::URL::addEscapeChars (presetName, false);
}

juce::String HostPresetExport::lv2PresetsTurtle (const juce::String& pluginUri, const std::vector<Preset>& presets)
{
    juce::String text;
    text << "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
            "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
            "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
            "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n";

    for (const auto& preset : presets)
    {
        text << "\n<" << lv2PresetUri (pluginUri, preset.name) << ">\n"
             << "\ta pset:Preset ;\n"
             << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
             << "\trdfs:label \"" << preset.name << "\" ;\n"
             << "\tstate:state [\n"
             << "\t\t<" << lv2StateKey (pluginUri) << "> \"" << preset.state.toBase64Encoding() << "\"\n"
             << "\t] .\n";
    }

    return text;
}

juce::String HostPresetExport::lv2ManifestEntries (const juce::String& pluginUri, const std::vector<Preset>& presets)
{
    juce::String text;
    for (const auto& preset : presets)
    {
        text << "\n<" << lv2PresetUri (pluginUri, preset.name) << ">\n"
             << "\ta pset:Preset ;\n"
             << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
             << "\trdfs:seeAlso <" << lv2PresetsFileName << "> .\n";
    }
    return text;
}

juce::String HostPresetExport::vst3ComponentClassId()
{
    // The framework's VST3 component class: two fixed words, then the maker and
    // plug-in codes, each written big-endian as hex.
    return juce::String::toHexString ((juce::int64) 0xABCDEF01).toUpperCase().paddedLeft ('0', 8)
         + juce::String::toHexString ((juce::int64) 0x9182FAEB).toUpperCase().paddedLeft ('0', 8)
         + juce::String::toHexString ((juce::int64) JucePlugin_ManufacturerCode).toUpperCase().paddedLeft ('0', 8)
         + juce::String::toHexString ((juce::int64) JucePlugin_PluginCode).toUpperCase().paddedLeft ('0', 8);
}

juce::MemoryBlock HostPresetExport::vst3PresetFile (const juce::MemoryBlock& state)
{
    // Header ("VST3", version 1, class id, offset of the chunk list), the component
    // state as the one data chunk, then the list naming it.
    constexpr juce::int64 headerSize = 4 + 4 + 32 + 8;
    const auto classId = vst3ComponentClassId();
    jassert (classId.length() == 32);

    juce::MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (1);
    out.write (classId.toRawUTF8(), 32);
    appendLittleEndian (out, headerSize + (juce::int64) state.getSize());
    out.write (state.getData(), state.getSize());
    out.write ("List", 4);
    out.writeInt (1);
    out.write ("Comp", 4);
    appendLittleEndian (out, headerSize);
    appendLittleEndian (out, (juce::int64) state.getSize());
    return out.getMemoryBlock();
}

juce::Result HostPresetExport::writeLv2 (const std::vector<Preset>& presets, const juce::File& bundle, const juce::String& pluginUri)
{
    const auto manifest = bundle.getChildFile ("manifest.ttl");
    if (! manifest.existsAsFile())
        return juce::Result::fail ("no manifest.ttl in " + bundle.getFullPathName());

    const auto turtle = lv2PresetsTurtle (pluginUri, presets);
    if (const auto written = writeFileWhole (bundle.getChildFile (lv2PresetsFileName), turtle.toRawUTF8(), turtle.getNumBytesAsUTF8());
        written.failed())
        return written;

    auto text = manifest.loadFileAsString();
    if (text.contains (lv2PresetsFileName))
        return juce::Result::ok();

    // The framework's manifest declares the prefixes the entries use (lv2, pset, rdfs).
    text << lv2ManifestEntries (pluginUri, presets);
    return writeFileWhole (manifest, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::Result HostPresetExport::writeVst3 (const std::vector<Preset>& presets, const juce::File& folder)
{
    if (const auto created = createFolder (folder); created.failed())
        return created;

    for (const auto& preset : presets)
    {
        const auto bytes = vst3PresetFile (preset.state);
        if (const auto written = writeFileWhole (folder.getChildFile (preset.name + ".vstpreset"), bytes.getData(), bytes.getSize());
            written.failed())
            return written;
    }

    return juce::Result::ok();
}

juce::Result HostPresetExport::writePresetFiles (const std::vector<Preset>& presets, const juce::File& folder)
{
    if (const auto created = createFolder (folder); created.failed())
        return created;

    for (const auto& preset : presets)
    {
        if (const auto written = writeFileWhole (folder.getChildFile (preset.name + PresetFile::extension),
                                                 preset.presetFile.getData(), preset.presetFile.getSize());
            written.failed())
            return written;
    }

    return juce::Result::ok();
}

} // namespace vornix
