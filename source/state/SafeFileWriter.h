#pragma once

#include <juce_core/juce_core.h>

namespace vornix
{

// Replaces a file's whole content so that a failure at any point (a full disk, a
// size limit, a crash) leaves the earlier file as it was: the bytes go to a hidden
// temporary file beside the target, are synced and read back, and only then is the
// temporary moved over the target. A symbolic link is written through, so the link
// stays and its target gets the new content; a read-only file is refused unless
// the caller says to replace it; an earlier file's permissions are kept.
class SafeFileWriter
{
public:
    // Fails with the reason alone ("No space left on device"); callers name the file.
    static juce::Result write (const juce::File& target, const juce::MemoryBlock& bytes, bool replaceReadOnly = false);

    // The file a write to `target` replaces (the end of any chain of links), after
    // checking it can be: the folder exists, the name fits, the file is not a
    // directory and is writable (or `replaceReadOnly`).
    static juce::Result resolve (const juce::File& target, bool replaceReadOnly, juce::File& resolved);

    // A hidden name beside the target that no other file has, short enough for any
    // file system whatever the target's name.
    static juce::File temporaryFor (const juce::File& resolvedTarget);

    // Moves a finished temporary over a resolved target, giving it the permissions
    // of the file it replaces.
    static juce::Result moveInto (const juce::File& temporary, const juce::File& resolvedTarget);
};

} // namespace vornix
