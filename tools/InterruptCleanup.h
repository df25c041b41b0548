#pragma once

#include <juce_core/juce_core.h>

namespace vornix
{

// Removes the renderer's unfinished output file when it is interrupted (SIGINT,
// SIGTERM, SIGHUP), then ends the process as the signal would have. Nothing can
// catch SIGKILL: then the hidden temporary file stays beside the output.
class InterruptCleanup
{
public:
    static void install();

    // The file to remove; one at a time. Tracking is harmless without install().
    static void track (const juce::File& temporary);
    static void untrack();
};

} // namespace vornix
