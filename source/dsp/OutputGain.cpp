/*
 * Scales a block in place by a gliding gain: prepare() stores the rate and resets the ramp, and
 * process() multiplies channels 0 and 1 by one gain per frame.
 */
#include "dsp/OutputGain.h"

#include "dsp/StageHelpers.h"

namespace vornix
{

void OutputGain::prepare (const juce::dsp::ProcessSpec& setup)
{
    sampleRate = setup.sampleRate;
    reset();
}

void OutputGain::reset()
{
    // At 48000 Hz the 0.125 s glide spans 6000 steps.
    stage::resetRamps (sampleRate, stage::rampSeconds, gain);
}

void OutputGain::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    // Bypassed blocks still advance the ramp by their length.
    if (stage::skipWhenBypassed (context, gain))
        return;

    auto& block = context.getOutputBlock();
    const auto numSamples = static_cast<int> (block.getNumSamples());
    const auto numChannels = block.getNumChannels();

    if (numChannels == 0)
        return;

    auto* left = block.getChannelPointer (0);
    auto* right = numChannels > 1 ? block.getChannelPointer (1) : nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto g = gain.getNextValue();
        left[i] *= g;

        if (right != nullptr)
            right[i] *= g;
    }
}

} // namespace vornix
