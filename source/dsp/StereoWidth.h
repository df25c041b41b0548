#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vornix
{

/** Mid/side width control for two-channel blocks: 0 is mono, 1 leaves the
    signal as it is, 2 doubles the side signal. The width glides over 0.125 s
    counted at the base rate. */
class StereoWidth
{
public:
    StereoWidth() = default;

    void prepare (const juce::dsp::ProcessSpec& setup);
    void reset();
    void process (const juce::dsp::ProcessContextReplacing<float>& context);

    void setWidth (float newWidth) noexcept { width.setTargetValue (newWidth); }

private:
    juce::SmoothedValue<float> width;
    double sampleRate = 0.0;
};

} // namespace vornix
