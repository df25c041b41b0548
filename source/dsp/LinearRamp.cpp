#include "dsp/LinearRamp.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vornix
{

namespace
{
    bool sameBinade (float a, float b) noexcept
    {
        return std::signbit (a) == std::signbit (b) && std::ilogb (a) == std::ilogb (b);
    }
}

size_t LinearRamp::exactRun (float value, float increment) const noexcept
{
    // Near zero the spacing shrinks without end (and subnormals have no binade).
    if (! (std::abs (value) >= std::numeric_limits<float>::min() * 16.0f))
        return 0;

    const double magnitude = std::abs ((double) value);
    const int exponent = std::ilogb (value);
    const double low = std::ldexp (1.0, exponent), high = 2.0 * low;
    const double spacing = std::ldexp (1.0, exponent - std::numeric_limits<float>::digits + 1);

    // Moving away from zero or towards it; every exact sum must stay clear of the
    // binade's edges by more than a spacing, where rounding would change its grid.
    const double change = std::abs ((double) increment);
    const bool growing = (increment > 0.0f) == (value > 0.0f);
    const double room = growing ? high - magnitude - 3.0 * spacing : magnitude - low - 3.0 * spacing;

    if (room <= 0.0)
        return 0;

    if (change == 0.0)
        return std::numeric_limits<size_t>::max();

    const double steps = std::floor (room / change) - 1.0;
    // Counts up to 2^24 are exact in float.
    return steps > 0.0 ? (size_t) std::min (steps, 16777216.0) : 0;
}

void LinearRamp::fill (float* out, size_t count) noexcept
{
    size_t i = 0;

    while (i < count)
    {
        if (! isSmoothing())
        {
            std::fill (out + i, out + count, target);
            return;
        }

        // Three steps one at a time. A sum that falls exactly halfway between two
        // floats rounds to the even one, so the first increment may differ; from
        // the second on, inside one binade, every step adds the same amount.
        const float before = currentValue;
        out[i++] = getNextValue();
        if (i == count || ! isSmoothing())
            continue;
        const float first = currentValue;
        out[i++] = getNextValue();
        if (i == count || ! isSmoothing())
            continue;
        const float second = currentValue;
        out[i++] = getNextValue();
        if (i == count || ! isSmoothing())
            continue;
        const float third = currentValue;

        if (! (sameBinade (before, first) && sameBinade (first, second) && sameBinade (second, third)))
            continue;

        const float increment = third - second;
        // The last step of a ramp lands on the target, not on a sum.
        const auto run = std::min ({ exactRun (third, increment), count - i, (size_t) (countdown - 1) });

        // A 32-bit count converts to float in vector registers; the run is far shorter.
        auto* runOut = out + i;
        for (int k = 0; k < (int) run; ++k)
            runOut[k] = third + (float) (k + 1) * increment;

        if (run > 0)
        {
            i += run;
            countdown -= (int) run;
            currentValue = out[i - 1];
        }
    }
}

} // namespace vornix
