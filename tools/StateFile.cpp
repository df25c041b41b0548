#include "StateFile.h"

#include "state/SafeFileWriter.h"

namespace vornix
{

juce::Result StateFile::load (QuorAudioPluginProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock chunk;
    if (! file.existsAsFile() || ! file.loadFileAsData (chunk))
        return juce::Result::fail ("cannot read state file \"" + file.getFullPathName() + "\"");

    if (chunk.getSize() > (size_t) std::numeric_limits<int>::max()
        || ! processor.applyState (chunk.getData(), (int) chunk.getSize()))
        return juce::Result::fail ("\"" + file.getFullPathName() + "\" is not a Vornix state chunk; nothing was changed");

    return juce::Result::ok();
}

juce::Result StateFile::save (QuorAudioPluginProcessor& processor, const juce::File& file)
{
    if (! file.getParentDirectory().isDirectory())
        return juce::Result::fail ("cannot write state file \"" + file.getFullPathName() + "\": the folder does not exist");

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    if (chunk.isEmpty())
        return juce::Result::fail ("the processor gave no state to write");

    if (const auto written = SafeFileWriter::write (file, chunk); written.failed())
        return juce::Result::fail ("cannot write state file \"" + file.getFullPathName() + "\"; any earlier file is unchanged");

    return juce::Result::ok();
}

} // namespace vornix
