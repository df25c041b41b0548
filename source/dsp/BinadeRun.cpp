#include "dsp/BinadeRun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vornix
{

namespace
{
    // Sign and exponent fields of a float: equal for two floats in one binade.
    // Read from the bits, as the maths library's ilogb and ldexp cost a call each
    // and these run once per run of steps.
    std::uint32_t signAndExponent (float x) noexcept
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, &x, sizeof bits);
        return bits >> 23;
    }

    double powerOfTwo (int exponent) noexcept
    {
        const auto bits = static_cast<std::uint64_t> (exponent + 1023) << 52;
        double value = 0.0;
        std::memcpy (&value, &bits, sizeof value);
        return value;
    }
}

bool BinadeRun::sameBinade (float a, float b) noexcept
{
    return signAndExponent (a) == signAndExponent (b);
}

size_t BinadeRun::stepsWithin (float value, float increment) noexcept
{
    constexpr double mostSteps = 16777216.0;

    // Near zero the spacing shrinks without end (and subnormals have no binade).
    if (! (std::abs (value) >= std::numeric_limits<float>::min() * 16.0f))
        return 0;

    const double magnitude = std::abs ((double) value);
    const int exponent = (int) (signAndExponent (value) & 0xffu) - 127;
    const double low = powerOfTwo (exponent), high = 2.0 * low;
    const double spacing = powerOfTwo (exponent - std::numeric_limits<float>::digits + 1);

    // Moving away from zero or towards it; every exact sum must stay clear of the
    // binade's edges by more than a spacing, where rounding would change its grid.
    const double change = std::abs ((double) increment);
    const bool growing = (increment > 0.0f) == (value > 0.0f);
    const double room = growing ? high - magnitude - 3.0 * spacing : magnitude - low - 3.0 * spacing;

    if (room <= 0.0)
        return 0;

    if (change == 0.0)
        return (size_t) mostSteps;

    // The quotient is positive, so truncation is its floor (without a library call).
    const double quotient = std::min (room / change, mostSteps + 1.0);
    const auto steps = static_cast<long long> (quotient) - 1;
    return steps > 0 ? static_cast<size_t> (steps) : 0;
}

size_t BinadeRun::Steps::record (float value) noexcept
{
    inBinade = inBinade > 0 && sameBinade (last, value) ? inBinade + 1 : 1;
    beforeLast = last;
    last = value;
    return inBinade < 3 ? 0 : stepsWithin (last, increment());
}

} // namespace vornix
