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
    const auto level = threshold;
    // The envelope step d + c (state - d) as c state + (1 - c) d, both candidates
    // worked out before the comparison picks one: the feedback path then waits on
    // a multiply and an add per sample instead of a compare, a select, a subtract,
    // a multiply and an add (the recursion's latency bounds its speed).
    const auto keepAttack = attackCoefficient, takeAttack = 1.0f - attackCoefficient;
    const auto keepRelease = releaseCoefficient, takeRelease = 1.0f - releaseCoefficient;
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
            const auto detectorInput = std::max (last, 0.0f);
            const auto rising = keepAttack * state + takeAttack * detectorInput;
            const auto falling = keepRelease * state + takeRelease * detectorInput;
            state = detectorInput > state ? rising : falling;

            // Ratio 2: the gain (state / threshold)^(1/2 - 1) is a square root. Under
            // the threshold the output is the input itself, off the feedback path.
            if (state < level)
                last = x;
            else
                last = std::sqrt (level / state) * x;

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
