#pragma once

#include "dsp/TargetMoves.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>

namespace vornix
{

/** The framework's linear smoother, plus fill(): the values of many steps at once,
    equal to the bit to what as many getNextValue() calls return, and leaving the
    same state behind.

    A ramp adds its step to a float at every sample, so each value carries the
    rounding of all the steps before it, and a stage's sound depends on exactly
    those values. One at a time, though, every step waits on the one before.
    Within one binade (one power of two of magnitude) every sum is rounded to the
    same spacing, so after a step or two the rounded increment repeats exactly;
    fill() works out how long it stays within the binade and writes that run as
    start + k * increment, which is exact there, stepping one at a time only
    around binade edges, near zero and at the ramp's last step.
*/
class LinearRamp : public juce::SmoothedValue<float>
{
public:
    using juce::SmoothedValue<float>::SmoothedValue;

    /** out[0 .. count) = the next `count` values of getNextValue(). */
    void fill (float* out, size_t count) noexcept;

    /** The same for `frames` frames of `perFrame` values, frames `start` onwards
        of a block whose target moves at the frames `moves` gives: each move sets
        the target before its frame's first value. */
    void fill (float* out, size_t start, size_t frames, size_t perFrame, TargetMoves& moves) noexcept;

    /** Sets the targets of the moves not made yet, in order. */
    void makeRemainingMoves (TargetMoves& moves) noexcept;
};

} // namespace vornix
