#include "dsp/OutputGain.h"

namespace vornix
{

void OutputGain::prepare (const juce::dsp::ProcessSpec& setup)
{
    sampleRate = setup.sampleRate;
    rampLengthSeconds = 0.125;
    reset();
}

void OutputGain::reset()
{
    if (sampleRate > 0.0)
        gain.reset (sampleRate, rampLengthSeconds);
}

void OutputGain::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto numSamples = static_cast<int> (block.getNumSamples());
    const auto numChannels = block.getNumChannels();

    if (context.isBypassed)
    {
        gain.skip (numSamples);
        return;
    }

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
