/*
 * Narrows or widens a two-channel block in place by scaling its side signal with a per-sample
 * glided width. Bypassed blocks, and blocks with any other channel count, pass untouched.
 */
#include "dsp/StereoWidth.h"

#include "dsp/StageHelpers.h"

namespace vornix
{

void StereoWidth::prepare (const juce::dsp::ProcessSpec& setup)
{
    sampleRate = setup.sampleRate;
    reset();
    width.setTargetValue (0.5f);
}

void StereoWidth::reset()
{
    stage::resetRamps (sampleRate, stage::rampSeconds, width);
}

void StereoWidth::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (stage::skipWhenBypassed (context, width))
        return;

    auto& block = context.getOutputBlock();
    const auto numSamples = static_cast<int> (block.getNumSamples());

    // Width only means something between exactly two channels.
    if (block.getNumChannels() != 2)
        return;

    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);

    for (int i = 0; i < numSamples; ++i)
    {
        // One width step per frame, shared by both channels. With w = 1, side = (r - l) / 2 gives
        // back l and r exactly; with w = 0 both channels become the mid.
        const auto w = width.getNextValue();
        const auto mid = (left[i] + right[i]) * 0.5f;
        const auto side = (right[i] - left[i]) * w * 0.5f;
        left[i] = mid - side;
        right[i] = mid + side;
    }
}

} // namespace vornix
