#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vornix
{

/** A whole-sample delay for the channels that bypass the chain: the surround
    channels beyond the processed pair, and everything while the host bypasses the
    plug-in. It records every channel it is given, so a channel it is asked to
    delay later (bypass switched on) continues from the real history. Sized at
    prepare; processing allocates nothing.
*/
class LatencyDelay
{
public:
    void prepare (int numChannels, int maximumDelay);
    void reset();

    /** Records channels 0.. of the buffer; replaces those from firstDelayed on by
        themselves delayed by delay samples (limited to the prepared maximum). */
    void process (juce::AudioBuffer<float>& buffer, int firstDelayed, int delay) noexcept;

private:
    juce::AudioBuffer<float> history;
    int writePosition = 0;
};

} // namespace vornix
