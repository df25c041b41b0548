#pragma once

#include "dsp/LinearRamp.h"
#include "dsp/TargetMoves.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace vornix
{

/** Pre-gain of 1 to 50 followed by a blend of a hard clipper and a tanh curve,
    mixed back with the stage input.

    Holds no per-channel state: the same smoothers serve both channels, and each
    channel sample takes two steps of the drive and crossfade ramps (see process()).
    Mix and on-gain have no ramp. Works a chunk at a time: the ramped values of a
    chunk go into small buffers, then the curve runs vectorised over the chunk.
*/
class DriveStage
{
public:
    DriveStage() = default;

    void prepare (const juce::dsp::ProcessSpec& setup);
    void reset();
    /** Runs the block; the drive's target moves at the samples `driveMoves` gives. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context, TargetMoves driveMoves = {});

    void setDrive (float newDrive) noexcept { drive.setTargetValue (newDrive); }
    void setCrossfade (float newCrossfade) noexcept { crossfade.setTargetValue (newCrossfade); }
    void setLocalMix (float newMix) noexcept { localMix = newMix; }
    void setOnGain (float newGain) noexcept { onGain = newGain; }

    float getDriveTarget() const noexcept { return drive.getTargetValue(); }
    float getOnGainTarget() const noexcept { return onGain; }

private:
    static constexpr size_t chunkLength = 256;

    // Per channel sample of one chunk: the gain and weight of each branch.
    struct Curve
    {
        std::array<float, chunkLength> hardGain, hardWeight, softGain, softWeight;
    };

    void fillCurves (size_t numChannels, size_t start, size_t count, TargetMoves& driveMoves) noexcept;

    LinearRamp drive;
    LinearRamp crossfade;
    float localMix = 1.0f;
    float onGain = 1.0f;

    std::array<Curve, 2> curves;
    // One ramp's steps for a chunk: two per channel sample.
    std::array<float, 4 * chunkLength> steps;

    double sampleRate = 0.0;
};

} // namespace vornix
