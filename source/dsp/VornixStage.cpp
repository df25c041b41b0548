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

void VornixStage::fillGains (size_t numChannels, size_t start, size_t count, TargetMoves& amountMoves) noexcept
{
    // Frame by frame, so left and right see consecutive steps of the amount ramp;
    // a move starts its glide at its own frame.
    amount.fill (steps.data(), start, count, numChannels, amountMoves);

    for (size_t channel = 0; channel < numChannels; ++channel)
        for (size_t i = 0; i < count; ++i)
            gains[channel][i] = 1.0f + steps[i * numChannels + channel] * 9.0f / 100.0f;
}

void VornixStage::process (const juce::dsp::ProcessContextReplacing<float>& context, TargetMoves amountMoves)
{
    if (stage::skipWhenBypassed (context, amount))
    {
        amount.makeRemainingMoves (amountMoves);
        return;
    }

    auto& block = context.getOutputBlock();
    const auto numSamples = block.getNumSamples();

    // Channels above 1 pass unchanged.
    const auto numChannels = std::min (block.getNumChannels(), gains.size());

    // While the amount does not move, the gains hold the same values for every chunk.
    bool gainsConstant = false;

    for (size_t start = 0; start < numSamples; start += chunkLength)
    {
        const auto count = std::min (chunkLength, numSamples - start);
        const bool moving = amountMoves.dueBefore (start + count);

        if (amount.isSmoothing() || moving || ! gainsConstant)
        {
            const bool ramping = amount.isSmoothing() || moving;
            fillGains (numChannels, start, ramping ? count : std::min (chunkLength, numSamples - start), amountMoves);
            gainsConstant = ! ramping;
        }

        for (size_t channel = 0; channel < numChannels; ++channel)
            VectorMath::foldInPlace (block.getChannelPointer (channel) + start, gains[channel].data(), localMix, onGain, count);
    }

    amount.makeRemainingMoves (amountMoves);
}

} // namespace vornix
