#pragma once

#include "PluginProcessor.h"

namespace vornix
{

// The processor's host state chunk as a file: what a host would store in its
// project, so renders can start from a saved setting and leave one behind.
class StateFile
{
public:
    // Fails, changing nothing, when the file cannot be read or is not a usable chunk.
    static juce::Result load (QuorAudioPluginProcessor& processor, const juce::File& file);

    // Writes beside the target and moves into place, so a failure keeps the old file.
    static juce::Result save (QuorAudioPluginProcessor& processor, const juce::File& file);
};

} // namespace vornix
