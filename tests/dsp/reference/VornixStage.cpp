#include "dsp/reference/VornixStage.h"

#include "dsp/StageHelpers.h"

#include <cmath>

namespace vornix::reference
{

void VornixStage::prepare (const juce::dsp::ProcessSpec& setup)
{
    sampleRate = setup.sampleRate;

    amount.setTargetValue (1.0f);
    reset();

    // Mix and on-gain keep a ramp of zero steps, so they jump to new targets.
    localMix.setTargetValue (1.0f);
    onGain.setTargetValue (1.0f);
}

void VornixStage::reset()
{
    stage::resetRamps (sampleRate, stage::rampSeconds, amount);
}

float VornixStage::processSample (float x) noexcept
{
    const auto gain = 1.0f + amount.getNextValue() * 9.0f / 100.0f;

    // Triangle of period 4 in gain * x: the distance to the nearest integer of a
    // quarter-period-shifted phase, rescaled to [-1, 1]. nearbyint rounds ties to even.
    const auto u = gain * x * 0.25f + 0.25f;
    const auto reflected = (std::abs (u - std::nearbyint (u)) - 0.25f) * 4.0f;

    const auto mix = localMix.getNextValue();
    return (reflected * mix + x * (1.0f - mix)) * onGain.getNextValue();
}

void VornixStage::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (stage::skipWhenBypassed (context, amount))
        return;

    auto& block = context.getOutputBlock();
    const auto numSamples = static_cast<int> (block.getNumSamples());
    const auto numChannels = block.getNumChannels();

    if (numChannels == 1)
    {
        auto* samples = block.getChannelPointer (0);

        for (int i = 0; i < numSamples; ++i)
            samples[i] = processSample (samples[i]);
    }
    else if (numChannels >= 2)
    {
        // Frame by frame, so left and right see consecutive steps of the amount
        // ramp; channels above 1 pass unchanged.
        auto* left = block.getChannelPointer (0);
        auto* right = block.getChannelPointer (1);

        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = processSample (left[i]);
            right[i] = processSample (right[i]);
        }
    }
}

} // namespace vornix::reference
