#pragma once

#include "dsp/LinearRamp.h"
#include "dsp/TargetMoves.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace vornix
{

/** Wave-reflection shaper: a gain of 1 to 10, then every excursion beyond ±1 is
    mirrored back into range (a triangle function of period 4), mixed back with
    the stage input.

    Holds no per-channel state; the amount ramp takes one step per channel sample.
    Mix and on-gain have no ramp. Works a chunk at a time: the gains of a chunk go
    into small buffers, then the fold runs vectorised over the chunk.
*/
class VornixStage
{
public:
    VornixStage() = default;

    void prepare (const juce::dsp::ProcessSpec& setup);
    void reset();
    /** Runs the block; the amount's target moves at the samples `amountMoves` gives. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context, TargetMoves amountMoves = {});

    void setAmount (float newAmount) noexcept { amount.setTargetValue (newAmount); }
    void setLocalMix (float newMix) noexcept { localMix = newMix; }
    void setOnGain (float newGain) noexcept { onGain = newGain; }

    float getAmountTarget() const noexcept { return amount.getTargetValue(); }
    float getOnGainTarget() const noexcept { return onGain; }

private:
    static constexpr size_t chunkLength = 256;

    void fillGains (size_t numChannels, size_t start, size_t count, TargetMoves& amountMoves) noexcept;

    LinearRamp amount;
    float localMix = 1.0f;
    float onGain = 1.0f;

    // Per channel sample of one chunk: the gain in front of the fold.
    std::array<std::array<float, chunkLength>, 2> gains;
    // The amount's steps for a chunk: one per channel sample.
    std::array<float, 2 * chunkLength> steps;

    double sampleRate = 0.0;
};

} // namespace vornix
