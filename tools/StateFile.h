#pragma once

#include "PluginProcessor.h"
#include "state/ParameterState.h"
#include "state/SafeXml.h"

namespace vornix
{

// The processor's host state chunk as a file: what a host would store in its
// project, so renders can start from a saved setting and leave one behind.
class StateFile
{
public:
    // A chunk never needs more than the XML reader's cap; a bigger file is not read.
    static constexpr size_t maximumFileSize = ParameterState::chunkHeaderSize + SafeXml::maximumSize + 1;

    // Fails, changing nothing, when the file cannot be read or is not a usable chunk.
    // Only a regular file is read, never more than the cap.
    static juce::Result load (QuorAudioPluginProcessor& processor, const juce::File& file);

    // Writes beside the target and moves into place, so a failure keeps the old file.
    // A read-only file is replaced only when asked.
    static juce::Result save (QuorAudioPluginProcessor& processor, const juce::File& file, bool replaceReadOnly = false);
};

} // namespace vornix
