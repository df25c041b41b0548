// Compiled once per instruction set by Highway's foreach_target; the function at
// the end dispatches to the best one the running processor supports.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/StateSpaceKernel.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

#include "dsp/StateSpaceKernel.h"

HWY_BEFORE_NAMESPACE();
namespace vornix::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

void RunPair (float* HWY_RESTRICT left, float* HWY_RESTRICT right, size_t count,
              const StateSpaceKernel::Coefficients& k, double (&states)[4], float mix, float gain)
{
    // One lane per recursion: each channel's states depend on their own last
    // values only, so the two channels' paths overlap in one loop.
    const hn::CappedTag<double, 1> d;
    const auto a11 = hn::Set (d, k.a11), a12 = hn::Set (d, k.a12), a21 = hn::Set (d, k.a21), a22 = hn::Set (d, k.a22);
    const auto b1 = hn::Set (d, k.b1), b2 = hn::Set (d, k.b2), c1 = hn::Set (d, k.c1), c2 = hn::Set (d, k.c2), dv = hn::Set (d, k.d);
    auto leftS1 = hn::Set (d, states[0]), leftS2 = hn::Set (d, states[1]);
    auto rightS1 = hn::Set (d, states[2]), rightS2 = hn::Set (d, states[3]);
    const float dry = 1.0f - mix;

    auto step = [&] (float x, decltype (leftS1)& s1, decltype (leftS1)& s2)
    {
        const auto v = hn::Set (d, (double) (x * mix));
        const auto y = hn::MulAdd (c1, s1, hn::MulAdd (c2, s2, hn::Mul (dv, v)));
        const auto next1 = hn::MulAdd (a11, s1, hn::MulAdd (a12, s2, hn::Mul (b1, v)));
        const auto next2 = hn::MulAdd (a22, s2, hn::MulAdd (a21, s1, hn::Mul (b2, v)));
        s1 = next1;
        s2 = next2;
        return gain * (dry * x) + (float) hn::GetLane (y);
    };

    for (size_t i = 0; i < count; ++i)
    {
        const auto xLeft = left[i];
        const auto xRight = right[i];
        left[i] = step (xLeft, leftS1, leftS2);
        right[i] = step (xRight, rightS1, rightS2);
    }

    states[0] = hn::GetLane (leftS1);
    states[1] = hn::GetLane (leftS2);
    states[2] = hn::GetLane (rightS1);
    states[3] = hn::GetLane (rightS2);
}

} // namespace vornix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vornix
{
HWY_EXPORT (RunPair);

void StateSpaceKernel::runPair (float* left, float* right, size_t count, const Coefficients& coefficients,
                                double (&states)[4], float mix, float gain) noexcept
{
    HWY_DYNAMIC_DISPATCH (RunPair) (left, right, count, coefficients, states, mix, gain);
}
} // namespace vornix
#endif
