/*
 * Moves the processor's state chunk between a file and the processor. load reads the whole file
 * through RegularFile and passes the bytes to applyState; save asks getStateInformation for the
 * chunk and hands it to SafeFileWriter.
 */
#include "StateFile.h"

#include "state/RegularFile.h"
#include "state/SafeFileWriter.h"

namespace vornix
{

juce::Result StateFile::load (QuorAudioPluginProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock chunk;
    // The read is capped at maximumFileSize, so an oversized file fails here before applyState
    // ever sees it.
    if (const auto read = RegularFile::read (file, maximumFileSize, chunk); read.failed())
        return juce::Result::fail ("cannot read state file \"" + file.getFullPathName() + "\": " + read.getErrorMessage());

    if (! processor.applyState (chunk.getData(), (int) chunk.getSize()))
        return juce::Result::fail ("\"" + file.getFullPathName() + "\" is not a Vornix state chunk; nothing was changed");

    return juce::Result::ok();
}

juce::Result StateFile::save (QuorAudioPluginProcessor& processor, const juce::File& file, bool replaceReadOnly)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    // An empty chunk is refused, so no empty state file is written in its place.
    if (chunk.isEmpty())
        return juce::Result::fail ("the processor gave no state to write");

    // replaceReadOnly is passed straight through, so --force decides whether a read-only target
    // may be replaced.
    if (const auto written = SafeFileWriter::write (file, chunk, replaceReadOnly); written.failed())
        return juce::Result::fail ("cannot write state file \"" + file.getFullPathName() + "\": " + written.getErrorMessage()
                                   + "; any earlier file is unchanged");

    return juce::Result::ok();
}

} // namespace vornix
