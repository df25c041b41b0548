/*
 * Keeps a copy of the input, then blends it back into the processed block with equal-power gains
 * that glide one step per frame. pushDrySamples() comes before mixWetSamples() for a block. Only
 * setSampleRate() times the ramps, so it must run before they are used.
 */
#include "dsp/DryWetBlend.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vornix
{

void DryWetBlend::prepare (int numChannels, int maximumSamples)
{
    dry.setSize (numChannels, maximumSamples);
    dry.clear();
}

void DryWetBlend::setSampleRate (double sampleRate) noexcept
{
    // Returns early on an unchanged rate, and on zero, negative or NaN rates, because the negated
    // comparison is also true for NaN.
    if (sampleRate == rate || ! (sampleRate > 0.0))
        return;

    rate = sampleRate;
    // The current level and target are read before re-timing and set back afterwards, so the glide
    // continues from where it stood toward the same target.
    for (auto* gain : { &dryGain, &wetGain })
    {
        const float current = gain->getCurrentValue();
        const float target = gain->getTargetValue();
        gain->reset (rate, rampSeconds);
        gain->setCurrentAndTargetValue (current);
        gain->setTargetValue (target);
    }
}

void DryWetBlend::reset()
{
    for (auto* gain : { &dryGain, &wetGain })
        gain->setCurrentAndTargetValue (gain->getTargetValue());
}

void DryWetBlend::setWetProportion (float proportion) noexcept
{
    const float halfPi = juce::MathConstants<float>::halfPi;
    // At 0.5 both gains are about 0.707 and their squares sum to 1; at 0, dry is 1 and wet is 0.
    dryGain.setTargetValue (std::sin (halfPi * (1.0f - proportion)));
    wetGain.setTargetValue (std::sin (halfPi * proportion));
}

void DryWetBlend::pushDrySamples (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto channels = juce::jmin (block.getNumChannels(), (size_t) dry.getNumChannels());
    const auto samples = juce::jmin (block.getNumSamples(), (size_t) dry.getNumSamples());

    for (size_t channel = 0; channel < channels; ++channel)
        juce::FloatVectorOperations::copy (dry.getWritePointer ((int) channel), block.getChannelPointer (channel), (int) samples);
}

void DryWetBlend::mixWetSamples (juce::dsp::AudioBlock<float>& block, size_t dryStart) noexcept
{
    const auto channels = juce::jmin (block.getNumChannels(), (size_t) dry.getNumChannels());
    // This is what is left of the dry copy from dryStart on, and a dryStart past the end gives 0.
    // With 512 stored samples, dryStart 300 and a 400-sample block, 212 frames are mixed.
    const auto available = (size_t) dry.getNumSamples() - juce::jmin (dryStart, (size_t) dry.getNumSamples());
    const auto samples = (int) juce::jmin (block.getNumSamples(), available);

    if (channels == 0)
        return;

    // One pair of gains per frame, the same on every channel.
    auto* first = block.getChannelPointer (0);
    auto* second = channels > 1 ? block.getChannelPointer (1) : nullptr;
    const auto* dryFirst = dry.getReadPointer (0) + dryStart;
    const auto* drySecond = channels > 1 ? dry.getReadPointer (1) + dryStart : nullptr;

    // A chunk of gains at a time; while they hold still, the same pair for every frame.
    constexpr int chunk = 256;
    std::array<float, chunk> dryGains, wetGains;

    // Each frame takes one step of each ramp, shared by both channels; channels past the second
    // keep the wet signal alone.
    for (int start = 0; start < samples; start += chunk)
    {
        const int count = std::min (chunk, samples - start);
        dryGain.fill (dryGains.data(), (size_t) count);
        wetGain.fill (wetGains.data(), (size_t) count);

        for (int i = start; i < start + count; ++i)
        {
            const float d = dryGains[(size_t) (i - start)];
            const float w = wetGains[(size_t) (i - start)];
            first[i] = d * dryFirst[i] + w * first[i];
        }

        if (second != nullptr)
            for (int i = start; i < start + count; ++i)
                second[i] = dryGains[(size_t) (i - start)] * drySecond[i] + wetGains[(size_t) (i - start)] * second[i];
    }
}

} // namespace vornix
