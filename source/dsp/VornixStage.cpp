#include "dsp/VornixStage.h"

#include "dsp/StageHelpers.h"
#include "dsp/VectorMath.h"

#include <algorithm>

namespace vornix
{

void VornixStage::prepare (const juce::dsp::ProcessSpec& setup)
{
    sampleRate = setup.sampleRate;

    amount.setTargetValue (1.0f);
    reset();

    localMix = 1.0f;
    onGain = 1.0f;
}

void VornixStage::reset()
{
    stage::resetRamps (sampleRate, stage::rampSeconds, amount);
}

void VornixStage::fillGains (size_t numChannels, size_t count) noexcept
{
    // Frame by frame, so left and right see consecutive steps of the amount ramp.
    amount.fill (steps.data(), numChannels * count);

    for (size_t channel = 0; channel < numChannels; ++channel)
        for (size_t i = 0; i < count; ++i)
            gains[channel][i] = 1.0f + steps[i * numChannels + channel] * 9.0f / 100.0f;
}

void VornixStage::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (stage::skipWhenBypassed (context, amount))
        return;

    auto& block = context.getOutputBlock();
    const auto numSamples = block.getNumSamples();

    // Channels above 1 pass unchanged.
    const auto numChannels = std::min (block.getNumChannels(), gains.size());

    // While the amount does not move, the gains hold the same values for every chunk.
    bool gainsConstant = false;

    for (size_t start = 0; start < numSamples; start += chunkLength)
    {
        const auto count = std::min (chunkLength, numSamples - start);

        if (amount.isSmoothing() || ! gainsConstant)
        {
            const bool ramping = amount.isSmoothing();
            fillGains (numChannels, ramping ? count : std::min (chunkLength, numSamples));
            gainsConstant = ! ramping;
        }

        for (size_t channel = 0; channel < numChannels; ++channel)
            VectorMath::foldInPlace (block.getChannelPointer (channel) + start, gains[channel].data(), localMix, onGain, count);
    }
}

} // namespace vornix
