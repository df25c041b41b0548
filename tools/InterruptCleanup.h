#pragma once

#include <juce_core/juce_core.h>

namespace vornix
{

// Removes the renderer's unfinished files when it is interrupted (SIGINT, SIGTERM,
// SIGHUP), then ends the process as the signal would have. Nothing can catch
// SIGKILL: then a hidden temporary file stays beside its output.
class InterruptCleanup
{
public:
    // Parallel renders each track their own file, and a spooled standard input one more.
    static constexpr int maximumFiles = 80;

    static void install();

    // Tracks a file to remove and returns its slot for untrack(), or -1 when every
    // slot is taken (the file is then not removed). Safe from any thread, and
    // harmless without install().
    static int track (const juce::File& temporary);
    static void untrack (int slot);
};

} // namespace vornix
