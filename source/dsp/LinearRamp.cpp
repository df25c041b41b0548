#include "dsp/LinearRamp.h"

#include "dsp/BinadeRun.h"

#include <algorithm>

namespace vornix
{

void LinearRamp::fill (float* out, size_t count) noexcept
{
    BinadeRun::Steps steps (currentValue);

    for (size_t i = 0; i < count;)
    {
        if (! isSmoothing())
        {
            std::fill (out + i, out + count, target);
            return;
        }

        out[i++] = getNextValue();

        // The last step of a ramp lands on the target, not on a sum.
        if (! isSmoothing())
            continue;

        const auto run = std::min ({ steps.record (currentValue), count - i, (size_t) (countdown - 1) });

        // A 32-bit count converts to float in vector registers; the run is far shorter.
        const auto start = currentValue, increment = steps.increment();
        auto* runOut = out + i;
        for (int k = 0; k < (int) run; ++k)
            runOut[k] = start + (float) (k + 1) * increment;

        if (run > 0)
        {
            i += run;
            countdown -= (int) run;
            currentValue = out[i - 1];
            steps.jumpedTo (currentValue);
        }
    }
}

void LinearRamp::fill (float* out, size_t start, size_t frames, size_t perFrame, TargetMoves& moves) noexcept
{
    for (size_t frame = 0; frame < frames;)
    {
        const auto until = moves.makeDue (start + frame, start + frames, [this] (float v) { setTargetValue (v); }) - start;
        fill (out + frame * perFrame, perFrame * (until - frame));
        frame = until;
    }
}

void LinearRamp::makeRemainingMoves (TargetMoves& moves) noexcept
{
    moves.makeRest ([this] (float v) { setTargetValue (v); });
}

} // namespace vornix
