#pragma once

#include <cstddef>

namespace vornix
{

// The filters' two-state linear form over a stereo pair, compiled once per
// instruction set like VectorMath, so the states' updates use fused
// multiply-adds where the processor has them: the recursion's path from one
// sample to the next is then two of them instead of a multiply and two adds.
namespace StateSpaceKernel
{
    struct Coefficients
    {
        double a11, a12, a21, a22, b1, b2, c1, c2, d;
    };

    // Per channel and sample, with v = x mix in float and the rest in double:
    //   y = c1 s1 + c2 s2 + d v, s1 = a11 s1 + a12 s2 + b1 v, s2 = a21 s1 + a22 s2 + b2 v
    //   x = gain ((1 - mix) x) + y, y rounded to float
    // states holds s1 and s2 of the left channel, then of the right.
    void runPair (float* left, float* right, size_t count, const Coefficients& coefficients, double (&states)[4],
                  float mix, float gain) noexcept;
}

} // namespace vornix
