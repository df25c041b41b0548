#include "dsp/reference/CrushStage.h"

#include "dsp/StageHelpers.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vornix::reference
{

namespace
{
    // Truncates toward zero onto a signed 32-bit grid, saturating at full scale
    // (so -1 stays -1 and anything at or beyond +1 becomes +1).
    inline float quantise (float x) noexcept
    {
        constexpr auto scale = 2147483648.0f;
        const auto scaled = x * -scale;

        std::int32_t integer = 0;

        if (scaled >= scale)
            integer = std::numeric_limits<std::int32_t>::max();
        else if (scaled <= -scale)
            integer = std::numeric_limits<std::int32_t>::min();
        else if (! std::isnan (scaled))
            integer = static_cast<std::int32_t> (scaled);

        return static_cast<float> (integer) * (-1.0f / scale);
    }
}

CrushStage::CrushStage()
{
    // Exponent ranges per oversampling index: higher factors get lower increments,
    // but not in proportion to the factor.
    constexpr std::array<float, numRanges> low { 0.015f, 0.015f, 0.015f, 0.0055f, 0.0035f };
    constexpr std::array<float, numRanges> high { 0.1f, 0.05f, 0.025f, 0.015f, 0.015f };

    for (size_t i = 0; i < low.size(); ++i)
    {
        logLow[i] = std::log10 (low[i]);
        logHigh[i] = std::log10 (high[i]);
    }
}

void CrushStage::prepare (const juce::dsp::ProcessSpec& setup)
{
    sampleRate = setup.sampleRate;
    resetAmountRamp();

    oversamplingIndex = 0;
    amount.setTargetValue (100.0f);

    // Mix and on-gain keep a ramp of zero steps, so they jump to new targets.
    localMix.setTargetValue (1.0f);
    onGain.setTargetValue (1.0f);

    clearCaptureState();
}

void CrushStage::reset()
{
    resetAmountRamp();
    clearCaptureState();
}

void CrushStage::resetAmountRamp()
{
    stage::resetRamps (sampleRate, stage::rampSeconds, amount);
}

void CrushStage::clearCaptureState() noexcept
{
    phase = 0.0f;
    increment = 1.0;
    held.fill (0.0f);
    incrementAmount = 0.0f;
    incrementIndex = oversamplingIndex;
}

void CrushStage::updateIncrement (float amountValue) noexcept
{
    // The power functions are costly per oversampled sample; the increment only
    // changes while the amount ramps or the index moves.
    if (amountValue == incrementAmount && oversamplingIndex == incrementIndex)
        return;

    // Amount 0 captures every sample.
    if (amountValue == 0.0f)
    {
        increment = 1.0;
    }
    else if (oversamplingIndex >= 0 && oversamplingIndex < numRanges)
    {
        const auto index = static_cast<size_t> (oversamplingIndex);
        const auto exponent = std::pow (10.0f, logLow[index] + amountValue / 100.0f * (logHigh[index] - logLow[index]));
        const auto next = std::pow (2.0, static_cast<double> (exponent)) - 1.0;

        // A NaN phase would never capture again.
        if (std::isfinite (next))
            increment = next;
    }
    // An index outside the table keeps the previous increment.

    incrementAmount = amountValue;
    incrementIndex = oversamplingIndex;
}

void CrushStage::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (stage::skipWhenBypassed (context, amount))
        return;

    auto& block = context.getOutputBlock();
    const auto numSamples = static_cast<int> (block.getNumSamples());
    const auto numChannels = juce::jmin (block.getNumChannels(), static_cast<size_t> (2));

    if (numChannels == 0)
        return;

    // Left and right share one phase and capture on the same frames; channels
    // above 1 pass unchanged.
    float* channels[2] = { block.getChannelPointer (0),
                           numChannels > 1 ? block.getChannelPointer (1) : nullptr };

    for (int i = 0; i < numSamples; ++i)
    {
        updateIncrement (amount.getNextValue());
        const auto mix = localMix.getNextValue();

        phase = static_cast<float> (static_cast<double> (phase) + increment);
        const auto capture = phase >= 1.0f;

        if (capture)
            phase -= 1.0f;

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            auto& sample = channels[channel][i];

            if (capture)
                held[channel] = quantise (sample) * mix;

            sample = ((1.0f - mix) * sample + held[channel]) * onGain.getNextValue();
        }
    }
}

} // namespace vornix::reference
