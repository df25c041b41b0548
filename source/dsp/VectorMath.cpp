// Compiled once per instruction set by Highway's foreach_target; the functions
// at the end dispatch to the best one the running processor supports.
#undef HWY_TARGET_INCLUDE
// This must name this file as the include path sees it, since foreach_target.h includes it again
// once for each enabled target.
#define HWY_TARGET_INCLUDE "dsp/VectorMath.cpp"
#include <hwy/foreach_target.h>

#include <hwy/contrib/math/math-inl.h>
#include <hwy/highway.h>

#include "dsp/VectorMath.h"

#include <utility>

// Code between here and HWY_AFTER_NAMESPACE is compiled with the current target's instruction-set
// attributes.
HWY_BEFORE_NAMESPACE();
namespace vornix::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// Runs data[i] = body (d, data[i], inputs[i]...) a vector at a time: full-width
// vectors first, then vectors of four (the chain's short pieces of a few dozen
// samples would otherwise mostly go through the tail), and the last one to three
// samples through zero-padded copies, so nothing past `count` is read or written.
template <class D, class Body, class... Inputs, size_t... Index>
HWY_INLINE size_t overVectors (D d, float* HWY_RESTRICT data, size_t count, Body body, std::index_sequence<Index...>,
                               const Inputs*... inputs)
{
    // This depends on the target and the tag. When count is below it, the loop is skipped and 0
    // comes back.
    const size_t lanes = hn::Lanes (d);

    size_t i = 0;
    for (; i + lanes <= count; i += lanes)
        hn::StoreU (body (d, hn::LoadU (d, data + i), hn::LoadU (d, inputs + i)...), d, data + i);

    // A multiple of lanes: the number of leading samples done, from which the caller carries on.
    return i;
}

template <class Body, class... Inputs, size_t... Index>
HWY_INLINE void overTail (float* HWY_RESTRICT data, size_t count, Body body, std::index_sequence<Index...> index,
                          const Inputs*... inputs)
{
    // Row 0 holds data's tail and row 1 + k the k-th input's, so count must not exceed 4. Zeroing
    // keeps the lanes past count defined; their results are dropped.
    HWY_ALIGN float tail[1 + sizeof... (Inputs)][4] = {};
    const float* sources[] = { data, inputs... };

    for (size_t k = 0; k < 1 + sizeof... (Inputs); ++k)
        for (size_t j = 0; j < count; ++j)
            tail[k][j] = sources[k][j];

    const hn::CappedTag<float, 4> d4;
    // Index pairs each input with its own padded row, so the body gets the same argument order as
    // in the full-width passes.
    overVectors (d4, tail[0], 4, body, index, static_cast<const float*> (tail[1 + Index])...);

    for (size_t j = 0; j < count; ++j)
        data[j] = tail[0][j];
}

template <class Body, class... Inputs>
HWY_INLINE void overBlock (float* HWY_RESTRICT data, size_t count, Body body, const Inputs*... inputs)
{
    const hn::ScalableTag<float> d;
    const hn::CappedTag<float, 4> d4;
    const auto index = std::index_sequence_for<Inputs...> {};

    // Example: count 37 with eight float lanes gives 32 samples here, 4 in the four-lane pass and
    // 1 through the tail. Every input pointer moves by i along with data, so the lanes stay
    // matched.
    size_t i = overVectors (d, data, count, body, index, inputs...);
    i += overVectors (d4, data + i, count - i, body, index, (inputs + i)...);

    if (i < count)
        overTail (data + i, count - i, body, index, (inputs + i)...);
}

void TanhInPlace (float* HWY_RESTRICT data, size_t count)
{
    overBlock (data, count, [] (auto d, auto x) { return hn::Tanh (d, x); });
}

template <class D, class V>
HWY_INLINE V rationalTanh (D d, V x)
{
    // The numerator is x times an even polynomial and the denominator an even polynomial no
    // smaller than 135135. The result is therefore odd in x, exactly 0 at 0, and never divides by
    // zero.
    const auto x2 = hn::Mul (x, x);
    const auto numerator = hn::Mul (x, hn::Add (hn::Set (d, 135135.0f),
                                                hn::Mul (x2, hn::Add (hn::Set (d, 17325.0f),
                                                                      hn::Mul (x2, hn::Add (hn::Set (d, 378.0f), x2))))));
    const auto denominator = hn::Add (hn::Set (d, 135135.0f),
                                      hn::Mul (x2, hn::Add (hn::Set (d, 62370.0f),
                                                            hn::Mul (x2, hn::Add (hn::Set (d, 3150.0f),
                                                                                  hn::Mul (hn::Set (d, 28.0f), x2))))));
    return hn::Div (numerator, denominator);
}

template <bool exactTanh>
HWY_INLINE void driveWith (float* HWY_RESTRICT data, const VectorMath::DriveCurve& curve, size_t count)
{
    const auto mixValue = curve.mix;
    const auto dryValue = 1.0f - curve.mix;
    const auto onGainValue = curve.onGain;

    // The parameters after x arrive in the order of the arrays given to overBlock below: hardGain,
    // hardWeight, softGain, softWeight.
    auto body = [=] (auto d, auto x, auto hardGain, auto hardWeight, auto softGain, auto softWeight)
    {
        const auto hard = hn::Min (hn::Max (hn::Mul (hardGain, x), hn::Set (d, -1.0f)), hn::Set (d, 1.0f));
        const auto driven = hn::Mul (softGain, x);
        // exactTanh is a template parameter, so each instantiation settles which tanh it uses.
        const auto soft = exactTanh ? hn::Tanh (d, driven) : rationalTanh (d, driven);
        const auto shaped = hn::Add (hn::Mul (soft, softWeight), hn::Mul (hardWeight, hard));
        return hn::Mul (hn::Add (hn::Mul (hn::Set (d, mixValue), shaped), hn::Mul (hn::Set (d, dryValue), x)),
                        hn::Set (d, onGainValue));
    };

    overBlock (data, count, body, curve.hardGain, curve.hardWeight, curve.softGain, curve.softWeight);
}

void DriveInPlace (float* HWY_RESTRICT data, const VectorMath::DriveCurve& curve, size_t count)
{
    // The instantiation is chosen once per call, which keeps the branch out of the per-sample
    // loop.
    if (curve.exactTanh)
        driveWith<true> (data, curve, count);
    else
        driveWith<false> (data, curve, count);
}

void FoldInPlace (float* HWY_RESTRICT data, const float* HWY_RESTRICT gain, float mixValue, float onGainValue, size_t count)
{
    const auto dryValue = 1.0f - mixValue;

    auto body = [=] (auto d, auto x, auto g)
    {
        const auto quarter = hn::Set (d, 0.25f);
        // Worked: g x = 1 gives u = 0.5, which rounds to 0 (ties to even), so folded = 4 (0.5 -
        // 0.25) = 1. g x = 1.5 gives u = 0.625, which rounds to 1, so folded = 0.5, the mirror of
        // 1.5 about 1. g x = 2 folds to 0.
        const auto u = hn::Add (hn::Mul (hn::Mul (g, x), quarter), quarter);
        const auto folded = hn::Mul (hn::Sub (hn::Abs (hn::Sub (u, hn::Round (u))), quarter), hn::Set (d, 4.0f));
        return hn::Mul (hn::Add (hn::Mul (folded, hn::Set (d, mixValue)), hn::Mul (x, hn::Set (d, dryValue))),
                        hn::Set (d, onGainValue));
    };

    overBlock (data, count, body, gain);
}

const char* CurrentTargetName()
{
    // HWY_TARGET differs in each compiled copy, so this returns the name of the copy being run.
    return hwy::TargetName (HWY_TARGET);
}

} // namespace vornix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vornix
{
// Builds, for each exported function, the table of per-target copies that HWY_DYNAMIC_DISPATCH
// picks from.
HWY_EXPORT (TanhInPlace);
HWY_EXPORT (DriveInPlace);
HWY_EXPORT (FoldInPlace);
HWY_EXPORT (CurrentTargetName);

void VectorMath::tanhInPlace (float* data, size_t count) noexcept
{
    HWY_DYNAMIC_DISPATCH (TanhInPlace) (data, count);
}

void VectorMath::driveInPlace (float* data, const DriveCurve& curve, size_t count) noexcept
{
    HWY_DYNAMIC_DISPATCH (DriveInPlace) (data, curve, count);
}

void VectorMath::foldInPlace (float* data, const float* gain, float mix, float onGain, size_t count) noexcept
{
    HWY_DYNAMIC_DISPATCH (FoldInPlace) (data, gain, mix, onGain, count);
}

const char* VectorMath::targetName() noexcept
{
    return HWY_DYNAMIC_DISPATCH (CurrentTargetName)();
}
} // namespace vornix
#endif
