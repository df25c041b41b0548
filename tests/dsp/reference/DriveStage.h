#pragma once

// Test-only: the stage's scalar, sample-at-a-time code as it stood before the
// block-wise rewrite, kept as the reference the equivalence tests compare with.

#include <juce_dsp/juce_dsp.h>

namespace vornix::reference
{

/** Pre-gain of 1 to 50 followed by a blend of a hard clipper and a tanh curve,
    mixed back with the stage input.

    Holds no per-channel state: the same smoothers serve both channels, and each
    use of a smoothed value takes one step of its ramp (see process()).
*/
class DriveStage
{
public:
    DriveStage() = default;

    void prepare (const juce::dsp::ProcessSpec& setup);
    void reset();
    void process (const juce::dsp::ProcessContextReplacing<float>& context);

    void setDrive (float newDrive) noexcept { drive.setTargetValue (newDrive); }
    void setCrossfade (float newCrossfade) noexcept { crossfade.setTargetValue (newCrossfade); }
    void setLocalMix (float newMix) noexcept { localMix.setTargetValue (newMix); }
    void setOnGain (float newGain) noexcept { onGain.setTargetValue (newGain); }

    float getDriveTarget() const noexcept { return drive.getTargetValue(); }
    float getOnGainTarget() const noexcept { return onGain.getTargetValue(); }

private:
    juce::SmoothedValue<float> drive;
    juce::SmoothedValue<float> crossfade;
    juce::SmoothedValue<float> localMix;
    juce::SmoothedValue<float> onGain;

    double sampleRate = 0.0;
};

} // namespace vornix::reference
