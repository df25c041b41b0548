#pragma once

#include <juce_core/juce_core.h>

namespace vornix
{

// Reads files that come from outside (state chunks, presets, audio input) without
// trusting what the path names: a FIFO or a device is refused without blocking,
// and no more than a cap is ever read, whatever the file claims or a link points to.
class RegularFile
{
public:
    // Fails with the reason ("no such file", "permission denied", "it is a directory",
    // "not a regular file") when the path cannot be opened as a regular file.
    static juce::Result check (const juce::File& file);

    // The whole file, or a failure as above or "larger than N bytes".
    static juce::Result read (const juce::File& file, size_t maximumBytes, juce::MemoryBlock& content);
};

} // namespace vornix
