#include "dsp/ResonantFilter.h"

#include "dsp/StageHelpers.h"

#include <algorithm>
#include <cmath>

namespace vornix
{

void ResonantFilter::prepare (const juce::dsp::ProcessSpec& setup)
{
    sampleRate = setup.sampleRate;
    s1.assign (setup.numChannels, 0.0f);
    s2.assign (setup.numChannels, 0.0f);
    reset();
    updateCoefficients();
}

void ResonantFilter::reset()
{
    std::fill (s1.begin(), s1.end(), 0.0f);
    std::fill (s2.begin(), s2.end(), 0.0f);

    if (sampleRate > 0.0)
        resetSmoothers();
}

void ResonantFilter::resetSmoothers()
{
    stage::resetRamps (sampleRate, rampLengthSeconds, cutoffSmoothed, resonanceSmoothed, localMix, onGain);

    // The coefficients land on the targets too, rather than waiting for the first
    // processed sample; a target never set (0) keeps the last usable value.
    if (cutoffSmoothed.getTargetValue() >= 0.1f)
        cutoff = cutoffSmoothed.getTargetValue();
    if (resonanceSmoothed.getTargetValue() > 0.0f)
        resonance = resonanceSmoothed.getTargetValue();
    updateCoefficients();
}

void ResonantFilter::setRampLength (double seconds)
{
    if (! (seconds >= 0.0) || seconds == rampLengthSeconds)
        return;

    rampLengthSeconds = seconds;
    reset();
    updateCoefficients();
}

void ResonantFilter::setResonance (float q)
{
    if (std::isnan (q))
        q = 0.1f;

    resonanceSmoothed.setTargetValue (q);
    updateCoefficients();
}

void ResonantFilter::setCutoff (float hz)
{
    // NaN fails this comparison too, so it is refused like a cutoff below the floor.
    if (hz >= 0.1f)
        cutoffSmoothed.setTargetValue (hz);

    updateCoefficients();
}

void ResonantFilter::setMix (float mix)
{
    localMix.setTargetValue (mix);
    updateCoefficients();
}

float ResonantFilter::getCutoff()
{
    updateCoefficients();
    return cutoffSmoothed.getNextValue();
}

void ResonantFilter::updateCoefficients()
{
    if (sampleRate <= 0.0)
        return;

    // tan() leaves its first branch at half the sample rate: the filter would turn
    // unstable or blow up there, and the cutoff ranges reach 20 kHz whatever the rate.
    const auto limited = juce::jlimit (0.0, 0.49 * sampleRate, static_cast<double> (cutoff));

    g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * limited / sampleRate));
    R2 = 1.0f / resonance;
    h = 1.0f / (1.0f + R2 * g + g * g);
}

void ResonantFilter::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (stage::skipWhenBypassed (context, cutoffSmoothed, resonanceSmoothed, localMix))
        return;

    auto& block = context.getOutputBlock();
    const auto numSamples = static_cast<int> (block.getNumSamples());

    // Channels beyond the prepared count have no integrator state and pass unchanged.
    const auto numChannels = std::min (block.getNumChannels(), s1.size());

    for (size_t channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = block.getChannelPointer (channel);
        auto state1 = s1[channel];
        auto state2 = s2[channel];

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];

            // Stored for the next coefficient update, not used for this sample.
            cutoff = cutoffSmoothed.getNextValue();
            resonance = resonanceSmoothed.getNextValue();

            // The mix is read twice per sample: once for the dry share and once
            // to pre-scale the filter input.
            const auto dry = (1.0f - localMix.getNextValue()) * x;
            const auto v = x * localMix.getNextValue();

            const auto yHP = h * (v - (g + R2) * state1 - state2);
            const auto yBP = g * yHP + state1;
            state1 = g * yHP + yBP;
            const auto yLP = g * yBP + state2;
            state2 = g * yBP + yLP;

            const auto y = type == FilterType::highPass ? yHP
                         : type == FilterType::bandPass ? yBP
                                                        : yLP;

            samples[i] = onGain.getNextValue() * dry + y;
        }

        // A non-finite input would otherwise stay in the integrators for good.
        if (! std::isfinite (state1) || ! std::isfinite (state2))
        {
            state1 = 0.0f;
            state2 = 0.0f;
        }

        s1[channel] = state1;
        s2[channel] = state2;
    }
}

} // namespace vornix
