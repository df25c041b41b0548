#pragma once

#include <cstddef>

namespace vornix
{

/** Exact runs of a sum rounded to float at every step.

    A value stepped by a fixed amount and rounded to float each time drifts by
    its roundings, so code that must give the same bits has to step it one at a
    time. Within one binade (one power of two of magnitude) every float lies on
    the same grid, so once a step starts from a value that earlier steps rounded
    onto that grid (two steps in), each step adds the same rounded increment, and
    value + k * increment is exact there. These helpers say how far that holds.
*/
namespace BinadeRun
{
    /** Whether a and b lie in the same binade (same sign and power of two). */
    bool sameBinade (float a, float b) noexcept;

    /** How many further steps of `increment` from `value` stay clear of its
        binade's edges by more than a grid spacing, so that each is exact; 0 near
        zero, where the grid keeps shrinking. At most 2^24, so k converts to float
        exactly. */
    size_t stepsWithin (float value, float increment) noexcept;

    /** Follows a value stepped one at a time and says when it may jump: once
        three stepped values in a row lie in one binade, the last two show the
        increment every further step in that binade adds. */
    class Steps
    {
    public:
        explicit Steps (float start) noexcept : last (start), beforeLast (start) {}

        /** Records the value a step gave; returns how many further steps are sure
            to add exactly increment() (0 while that cannot be told). */
        size_t record (float value) noexcept;

        float increment() const noexcept { return last - beforeLast; }

        /** After a jump to `value`: stepping one at a time again. */
        void jumpedTo (float value) noexcept
        {
            inBinade = 0;
            last = value;
        }

    private:
        int inBinade = 0;
        float last, beforeLast;
    };
}

} // namespace vornix
