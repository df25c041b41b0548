#pragma once

#include "OfflineRenderer.h"
#include "Outcome.h"
#include "PluginProcessor.h"
#include "RenderOptions.h"

namespace vornix
{

// Brings a fresh processor to what a command line asks for, in this order: the
// state chunk (--state), the preset (--preset), then each --set. Every render of
// a batch runs it on its own processor, so all start from the same settings.
class ProcessorSetup
{
public:
    // Values clamped into their range leave a line in `warnings`.
    static Outcome apply (QuorAudioPluginProcessor& processor, OfflineRenderer& renderer, const RenderOptions& options,
                          juce::StringArray& warnings);
};

} // namespace vornix
