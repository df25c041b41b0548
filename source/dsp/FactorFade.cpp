/*
 * Scales blocks by a linear gain ramp over about 2 ms. It fades out to silence and holds silence
 * until the caller switches paths and calls startFadeIn(). It then fades back to full level and
 * goes idle.
 */
#include "dsp/FactorFade.h"

#include <cmath>

namespace vornix
{

void FactorFade::prepare (double sampleRate) noexcept
{
    length = juce::jmax (1, (int) std::lround (fadeSeconds * sampleRate));
    reset();
}

void FactorFade::reset() noexcept
{
    phase = Phase::idle;
    position = 0;
}

void FactorFade::startFadeOut() noexcept
{
    if (phase != Phase::idle)
        return;

    phase = Phase::fadingOut;
    position = 0;
}

void FactorFade::startFadeIn() noexcept
{
    phase = Phase::fadingIn;
    position = 0;
}

void FactorFade::process (juce::dsp::AudioBlock<float>& block) noexcept
{
    if (phase == Phase::idle)
        return;

    const auto numSamples = (int) block.getNumSamples();
    const auto start = position;

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto* samples = block.getChannelPointer (channel);
        for (int i = 0; i < numSamples; ++i)
        {
            // Steps count from 1, so the first sample is already attenuated. At 48 kHz the length
            // is 96, and a fade-out reaches gain 0 on its 96th sample; later blocks stay silent.
            const int step = juce::jmin (start + i + 1, length);
            const float ramp = (float) step / (float) length;
            samples[i] *= phase == Phase::fadingOut ? 1.0f - ramp : ramp;
        }
    }

    position = juce::jmin (start + numSamples, length);
    if (phase == Phase::fadingIn && position >= length)
        phase = Phase::idle;
}

} // namespace vornix
