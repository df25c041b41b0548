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
    decimation = juce::jmax (1, (int) (windowSeconds * sampleRate / ringSize));
}

void ScopeCapture::capture (const juce::AudioBuffer<float>& buffer) noexcept
{
    const int channels = juce::jmin (buffer.getNumChannels(), maxChannels);
    int index = writeIndex;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        if (counter % decimation == 0)
        {
            for (int channel = 0; channel < channels; ++channel)
                rings[(size_t) channel][(size_t) index].store (buffer.getSample (channel, i),
                                                               std::memory_order_relaxed);

            index = (index + 1) % ringSize;
            counter = 0;
        }

        ++counter;
    }

    writeIndex = index;
}

} // namespace vornix
