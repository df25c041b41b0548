#include "dsp/CrushStage.h"

#include "dsp/BinadeRun.h"
#include "dsp/StageHelpers.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vornix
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

    localMix = 1.0f;
    onGain = 1.0f;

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

size_t CrushStage::framesBeforeCapture (float& position, size_t maxFrames) const noexcept
{
    // Step by step as the plain loop does; once the steps may jump (see BinadeRun),
    // the phase goes on by the same rounded increment until near the binade's edge
    // in one addition.
    size_t frames = 0;
    BinadeRun::Steps steps (position);

    while (frames < maxFrames)
    {
        position = static_cast<float> (static_cast<double> (position) + increment);

        if (position >= 1.0f)
            return frames;

        ++frames;

        // Below 1 the binade's top is at most 1, so no step of the jump captures.
        const auto run = std::min (steps.record (position), maxFrames - frames);

        if (run > 0)
        {
            position += static_cast<float> (run) * steps.increment();
            frames += run;
            steps.jumpedTo (position);
        }
    }

    return frames;
}

template <size_t numChannels>
void CrushStage::crushSteady (float* const* channels, size_t numSamples) noexcept
{
    const auto mix = localMix;
    const auto gain = onGain;
    auto position = phase;
    auto holding = held;

    for (size_t i = 0; i < numSamples;)
    {
        const auto capture = i + framesBeforeCapture (position, numSamples - i);

        // Frames up to the capture hold their values: vectorised per channel.
        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            auto* samples = channels[channel];
            const auto hold = holding[channel];
            for (size_t k = i; k < capture; ++k)
                samples[k] = ((1.0f - mix) * samples[k] + hold) * gain;
        }

        if (capture == numSamples)
            break;

        position -= 1.0f;

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            auto& sample = channels[channel][capture];
            holding[channel] = quantise (sample) * mix;
            sample = ((1.0f - mix) * sample + holding[channel]) * gain;
        }

        i = capture + 1;
    }

    phase = position;
    held = holding;
}

template <size_t numChannels>
void CrushStage::crush (float* const* channels, size_t numSamples) noexcept
{
    // A steady amount keeps one increment, and captures a few frames apart or more
    // are found by jumps of the phase instead of a step per frame.
    if (! amount.isSmoothing())
    {
        updateIncrement (amount.getTargetValue());

        if (increment < 0.25)
        {
            crushSteady<numChannels> (channels, numSamples);
            return;
        }
    }

    const auto mix = localMix;
    const auto gain = onGain;

    // Local copies keep the ramp, phase and held values in registers: as members
    // they would go through memory at every sample (see DriveStage::fillCurves).
    auto ramp = amount;
    auto position = phase;
    auto holding = held;

    for (size_t i = 0; i < numSamples; ++i)
    {
        updateIncrement (ramp.getNextValue());

        position = static_cast<float> (static_cast<double> (position) + increment);
        const auto capture = position >= 1.0f;

        if (capture)
            position -= 1.0f;

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            auto& sample = channels[channel][i];

            if (capture)
                holding[channel] = quantise (sample) * mix;

            sample = ((1.0f - mix) * sample + holding[channel]) * gain;
        }
    }

    amount = ramp;
    phase = position;
    held = holding;
}

void CrushStage::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (stage::skipWhenBypassed (context, amount))
        return;

    auto& block = context.getOutputBlock();
    const auto numSamples = block.getNumSamples();
    const auto numChannels = block.getNumChannels();

    // Left and right share one phase and capture on the same frames; channels
    // above 1 pass unchanged.
    float* const channels[2] = { numChannels > 0 ? block.getChannelPointer (0) : nullptr,
                                 numChannels > 1 ? block.getChannelPointer (1) : nullptr };

    if (numChannels == 1)
        crush<1> (channels, numSamples);
    else if (numChannels > 1)
        crush<2> (channels, numSamples);
}

} // namespace vornix
