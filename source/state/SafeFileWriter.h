#pragma once

#include <juce_core/juce_core.h>

namespace vornix
{

// Replaces a file's whole content so that a failure at any point (a full disk, a
// size limit, a crash) leaves the earlier file as it was: the bytes go to a hidden
// temporary file beside the target, are synced and read back, and only then is the
// temporary moved over the target.
class SafeFileWriter
{
public:
    // Fails with the reason alone ("No space left on device"); callers name the file.
    static juce::Result write (const juce::File& target, const juce::MemoryBlock& bytes);

    // A hidden name beside the target that no other file has, short enough for any
    // file system whatever the target's name.
    static juce::File temporaryFor (const juce::File& target);
};

} // namespace vornix
