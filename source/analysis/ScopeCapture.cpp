/*
 * Samples each block into per-channel rings every decimation samples, carrying the spacing across
 * blocks so it does not depend on block size.
 */
#include "analysis/ScopeCapture.h"

namespace vornix
{

ScopeCapture::ScopeCapture()
{
    for (auto& ring : rings)
        for (auto& value : ring)
            value.store (0.0f, std::memory_order_relaxed);

    setSampleRate (44100.0);
}

void ScopeCapture::setSampleRate (double sampleRate) noexcept
{
    // For example 0.1 * 44100 / 512 = 8.6 gives 8.
    decimation = juce::jmax (1, (int) (windowSeconds * sampleRate / ringSize));
}

void ScopeCapture::capture (const juce::AudioBuffer<float>& buffer) noexcept
{
    const int channels = juce::jmin (buffer.getNumChannels(), maxChannels);
    int index = writeIndex;
    const int numSamples = buffer.getNumSamples();

    // A point falls wherever the count since the last one reaches the decimation.
    int i = (decimation - counter % decimation) % decimation;
    int last = -1;

    for (; i < numSamples; i += decimation)
    {
        for (int channel = 0; channel < channels; ++channel)
            rings[(size_t) channel][(size_t) index].store (buffer.getSample (channel, i), std::memory_order_relaxed);

        index = (index + 1) % ringSize;
        last = i;
    }

    // Samples from the last point to the next block's start: decimation 8, point at 5 of 10 leaves
    // 5, so the next point falls at index 3.
    counter = last < 0 ? counter + numSamples : numSamples - last;
    writeIndex = index;
}

} // namespace vornix
