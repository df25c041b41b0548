#include "dsp/LinearRamp.h"

#include "dsp/BinadeRun.h"

#include <algorithm>

namespace vornix
{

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

        if (! (BinadeRun::sameBinade (before, first) && BinadeRun::sameBinade (first, second) && BinadeRun::sameBinade (second, third)))
            continue;

        const float increment = third - second;
        // The last step of a ramp lands on the target, not on a sum.
        const auto run = std::min ({ BinadeRun::stepsWithin (third, increment), count - i, (size_t) (countdown - 1) });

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
