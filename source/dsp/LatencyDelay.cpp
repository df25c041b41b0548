/*
 * Keeps a circular history per channel and writes each input before reading back the sample that
 * lies delay positions earlier. All channels start from one shared write position, which advances
 * once per buffer.
 */
#include "dsp/LatencyDelay.h"

namespace vornix
{

void LatencyDelay::prepare (int numChannels, int maximumDelay)
{
    // The line holds one slot more than the maximum delay because each write comes before its
    // read. With a maximum of 4 the line is 5 long, and a delay of 4 reads the slot written four
    // frames earlier.
    history.setSize (juce::jmax (1, numChannels), juce::jmax (0, maximumDelay) + 1);
    reset();
}

void LatencyDelay::reset()
{
    history.clear();
    writePosition = 0;
}

void LatencyDelay::process (juce::AudioBuffer<float>& buffer, int firstDelayed, int delay) noexcept
{
    const int length = history.getNumSamples();
    const int channels = juce::jmin (buffer.getNumChannels(), history.getNumChannels());
    const int numSamples = buffer.getNumSamples();
    delay = juce::jlimit (0, length - 1, delay);

    for (int channel = 0; channel < channels; ++channel)
    {
        auto* line = history.getWritePointer (channel);
        auto* samples = buffer.getWritePointer (channel);
        const bool delayed = channel >= firstDelayed;
        int write = writePosition;

        for (int i = 0; i < numSamples; ++i)
        {
            line[write] = samples[i];
            int read = write - delay;
            if (read < 0)
                read += length;
            if (delayed)
                samples[i] = line[read];
            if (++write == length)
                write = 0;
        }
    }

    writePosition = (writePosition + numSamples) % length;
}

} // namespace vornix
