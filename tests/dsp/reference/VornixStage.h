#pragma once

// Test-only: the stage's scalar, sample-at-a-time code as it stood before the
// block-wise rewrite, kept as the reference the equivalence tests compare with.

#include <juce_dsp/juce_dsp.h>

namespace vornix::reference
{

/** Wave-reflection shaper: a gain of 1 to 10, then every excursion beyond ±1 is
    mirrored back into range (a triangle function of period 4), mixed back with
    the stage input.

    Holds no per-channel state; the amount ramp takes one step per channel sample.
*/
class VornixStage
{
public:
    VornixStage() = default;

    void prepare (const juce::dsp::ProcessSpec& setup);
    void reset();
    void process (const juce::dsp::ProcessContextReplacing<float>& context);

    void setAmount (float newAmount) noexcept { amount.setTargetValue (newAmount); }
    void setLocalMix (float newMix) noexcept { localMix.setTargetValue (newMix); }
    void setOnGain (float newGain) noexcept { onGain.setTargetValue (newGain); }

    float getAmountTarget() const noexcept { return amount.getTargetValue(); }
    float getOnGainTarget() const noexcept { return onGain.getTargetValue(); }

private:
    float processSample (float x) noexcept;

    juce::SmoothedValue<float> amount;
    juce::SmoothedValue<float> localMix;
    juce::SmoothedValue<float> onGain;

    double sampleRate = 0.0;
};

} // namespace vornix::reference
