#pragma once

#include "Outcome.h"
#include "RenderOptions.h"

namespace vornix
{

// INPUT... -o DIR: renders every input into the folder, up to --jobs at once, each
// on its own processor set up from the same command line and written atomically
// as a single render is. A failed file is named and the others go on. Progress
// (on a terminal) and the summary go to stderr; standard output stays empty.
class BatchRenderer
{
public:
    explicit BatchRenderer (const RenderOptions& optionsToUse) : options (optionsToUse) {}

    // Success, someFilesFailed, or the status of what stopped the batch before any
    // file was rendered (a clash of names, a missing folder, an unreadable --state).
    Outcome run();

    // Where each input goes: the folder, its name, its extension when the renderer
    // writes that format and .wav otherwise. Refuses (nothing rendered) when two
    // inputs would land on one output or an output is one of the inputs.
    static Outcome planOutputs (const RenderOptions& options, juce::Array<juce::File>& outputs);

private:
    struct Job;

    RenderOptions options;
};

} // namespace vornix
