#include "dsp/OutputCompressor.h"

#include "dsp/StageHelpers.h"

#include <algorithm>
#include <cmath>

namespace vornix
{

namespace
{
    // One-pole coefficient for a time constant in milliseconds; times under a
    // microsecond follow the input at once.
    float timeCoefficient (double exponent, float milliseconds) noexcept
    {
        return milliseconds < 0.001f ? 0.0f : static_cast<float> (std::exp (exponent / milliseconds));
    }
}

OutputCompressor::OutputCompressor()
{
    updateThreshold();
    updateTimeConstants();
}

void OutputCompressor::prepare (const juce::dsp::ProcessSpec& setup)
{
    envelope.assign (setup.numChannels, 0.0f);

    if (setup.sampleRate > 0.0)
    {
        detectorSampleRate = setup.sampleRate;
        detectorExponent = -juce::MathConstants<double>::twoPi * 1000.0 / detectorSampleRate;
    }

    setThreshold (-1.0f);
    setRatio (2.0f);
    setAttack (150.0f);
    setRelease (250.0f);

    localMix = 1.0f;
    onGain = 1.0f;
}

void OutputCompressor::reset()
{
    std::fill (envelope.begin(), envelope.end(), 0.0f);
    lastOutput = 0.0f;
}

void OutputCompressor::setThreshold (float decibels)
{
    thresholdDecibels = decibels;
    updateThreshold();
}

void OutputCompressor::setRatio (float newRatio)
{
    if (newRatio >= 1.0f)
    {
        ratio = newRatio;
        updateThreshold();
    }
}

void OutputCompressor::setAttack (float milliseconds)
{
    attackMs = milliseconds;
    updateTimeConstants();
}

void OutputCompressor::setRelease (float milliseconds)
{
    releaseMs = milliseconds;
    updateTimeConstants();
}

void OutputCompressor::updateThreshold()
{
    threshold = juce::Decibels::decibelsToGain (thresholdDecibels, -200.0f);
    thresholdInverse = 1.0f / threshold;
    ratioInverse = 1.0f / ratio;
}

void OutputCompressor::updateTimeConstants()
{
    attackCoefficient = timeCoefficient (detectorExponent, attackMs);
    releaseCoefficient = timeCoefficient (detectorExponent, releaseMs);
}

void OutputCompressor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (stage::skipWhenBypassed (context))
        return;

    auto& block = context.getOutputBlock();
    const auto numSamples = block.getNumSamples();

    // Channels beyond the prepared count have no detector state and pass unchanged.
    const auto numChannels = std::min (block.getNumChannels(), envelope.size());

    if (onGain == 0.0f)
        return;

    // Locals keep the detector in registers; as members they would go through
    // memory at every sample, on the feedback path.
    const auto mix = localMix;
    const auto attack = attackCoefficient, release = releaseCoefficient;
    const auto level = threshold, levelInverse = thresholdInverse, exponent = ratioInverse - 1.0f;
    auto last = lastOutput;

    for (size_t channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = block.getChannelPointer (channel);
        auto state = envelope[channel];

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];

            // Time constants are computed for the base rate and applied at the
            // running rate, so they shrink with the oversampling factor.
            const auto detectorInput = std::abs (std::max (last, 0.0f));
            const auto coefficient = detectorInput > state ? attack : release;
            state = detectorInput + coefficient * (state - detectorInput);

            const auto gain = state < level ? 1.0f : std::pow (state * levelInverse, exponent);
            last = gain * x;
            samples[i] = (1.0f - mix) * x + mix * last;
        }

        // A non-finite sample must not stay in the detector.
        if (! std::isfinite (state) || ! std::isfinite (last))
        {
            state = 0.0f;
            last = 0.0f;
        }

        envelope[channel] = state;
    }

    lastOutput = last;
}

} // namespace vornix
