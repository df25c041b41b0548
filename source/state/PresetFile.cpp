/*
 * Reads and writes preset files, building on ParameterState for tree conversion and capture,
 * RegularFile for bounded reads, SafeXml for parsing and SafeFileWriter for writing. save()
 * captures the parameters and passes them to write(); load() reads and checks a file before
 * touching any parameter.
 */
#include "state/PresetFile.h"

#include "state/ParameterState.h"
#include "state/RegularFile.h"
#include "state/SafeFileWriter.h"
#include "state/SafeXml.h"

namespace vornix
{

juce::MemoryBlock PresetFile::serialise (const juce::ValueTree& state)
{
    juce::MemoryBlock bytes;
    // createXml can yield null, leaving the block empty; write() turns that into a failure.
    if (auto xml = state.createXml())
    {
        juce::MemoryOutputStream out (bytes, false);
        // This uses the default multi-line text format, unlike the single-line host chunk.
        xml->writeTo (out);
        out.writeByte (0);
    }
    return bytes;
}

juce::ValueTree PresetFile::read (const juce::File& file, const juce::Identifier& type)
{
    juce::MemoryBlock bytes;
    // The read is capped at maximumFileSize; any read failure yields an invalid tree.
    if (RegularFile::read (file, (size_t) maximumFileSize, bytes).failed())
        return {};

    // The strict reader stops at the zero byte, so files with and without it read alike.
    const auto xml = SafeXml::parse (static_cast<const char*> (bytes.getData()), bytes.getSize());
    return xml != nullptr ? ParameterState::fromXml (*xml, type) : juce::ValueTree();
}

bool PresetFile::load (juce::AudioProcessorValueTreeState& parameters, const juce::File& file)
{
    auto tree = read (file, parameters.state.getType());
    if (! tree.isValid())
        return false;

    // The state is replaced only after the tree has been checked, so a rejected file leaves every
    // parameter as it was.
    parameters.replaceState (tree);
    return true;
}

juce::Result PresetFile::resolveSaveTarget (const juce::File& chosen, juce::File& target)
{
    target = chosen;
    const auto found = chosen.getFileExtension();

    // "Bright" becomes "Bright.vornix" and "Bright.VORNIX" is kept as is, but "Bright.xml" fails,
    // and so does "My.preset", whose extension is ".preset".
    if (found.isEmpty())
        target = chosen.withFileExtension (extension);
    else if (! found.equalsIgnoreCase (extension))
        return juce::Result::fail (invalidExtensionMessage (found));

    return juce::Result::ok();
}

juce::Result PresetFile::save (juce::AudioProcessorValueTreeState& parameters, const juce::File& target, bool replaceReadOnly)
{
    return write (ParameterState::capture (parameters), target, replaceReadOnly);
}

juce::Result PresetFile::write (const juce::ValueTree& state, const juce::File& target, bool replaceReadOnly)
{
    const auto bytes = serialise (state);
    if (bytes.isEmpty())
        return juce::Result::fail (TRANS ("There are no settings to save; nothing was written."));

    if (const auto written = SafeFileWriter::write (target, bytes, replaceReadOnly); written.failed())
        return juce::Result::fail (TRANS ("Could not write the preset file: ") + target.getFullPathName() + " (" + written.getErrorMessage() + ")");

    return juce::Result::ok();
}

juce::String PresetFile::invalidExtensionMessage (const juce::String& extensionFound)
{
    return TRANS ("Invalid filename extension: ") + extensionFound + "\n" + TRANS ("Preset filename extension should be: .vornix");
}

juce::String PresetFile::invalidPresetMessage (const juce::File& file)
{
    return TRANS ("Invalid Vornix preset file: ") + file.getFullPathName();
}

} // namespace vornix
