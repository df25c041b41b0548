#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vornix
{

/** Linear output volume at the host rate, gliding over 0.125 s. One gain value
    per frame, applied to channel 0 of a mono block and channels 0 and 1 otherwise. */
class OutputGain
{
public:
    OutputGain() = default;

    void prepare (const juce::dsp::ProcessSpec& setup);
    void reset();
    void process (const juce::dsp::ProcessContextReplacing<float>& context);

    void setGain (float newGain) noexcept { gain.setTargetValue (newGain); }

private:
    juce::SmoothedValue<float> gain;
    double sampleRate = 0.0;
};

} // namespace vornix
