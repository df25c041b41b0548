// Compiled once per instruction set by Highway's foreach_target; the functions
// at the end dispatch to the best one the running processor supports.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/VectorMath.cpp"
#include <hwy/foreach_target.h>

#include <hwy/contrib/math/math-inl.h>
#include <hwy/highway.h>

#include "dsp/VectorMath.h"

#include <utility>

HWY_BEFORE_NAMESPACE();
namespace vornix::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// Runs data[i] = body (data[i], inputs[i]...) a vector at a time. The last partial
// vector goes through zero-padded copies, so nothing past `count` is read or written.
template <class D, class Body, class... Inputs, size_t... Index>
HWY_INLINE void overBlock (D d, float* HWY_RESTRICT data, size_t count, Body body, std::index_sequence<Index...>,
                           const Inputs*... inputs)
{
    const size_t lanes = hn::Lanes (d);

    size_t i = 0;
    for (; i + lanes <= count; i += lanes)
        hn::StoreU (body (hn::LoadU (d, data + i), hn::LoadU (d, inputs + i)...), d, data + i);

    if (i == count)
        return;

    constexpr size_t maxLanes = HWY_MAX_BYTES / sizeof (float);
    HWY_ALIGN float tail[1 + sizeof... (Inputs)][maxLanes] = {};
    const float* sources[] = { data + i, (inputs + i)... };

    for (size_t k = 0; k < 1 + sizeof... (Inputs); ++k)
        for (size_t j = 0; j < count - i; ++j)
            tail[k][j] = sources[k][j];

    hn::Store (body (hn::Load (d, tail[0]), hn::Load (d, tail[1 + Index])...), d, tail[0]);

    for (size_t j = 0; j < count - i; ++j)
        data[i + j] = tail[0][j];
}

template <class D, class Body, class... Inputs>
HWY_INLINE void overBlock (D d, float* HWY_RESTRICT data, size_t count, Body body, const Inputs*... inputs)
{
    overBlock (d, data, count, body, std::index_sequence_for<Inputs...> {}, inputs...);
}

void TanhInPlace (float* HWY_RESTRICT data, size_t count)
{
    const hn::ScalableTag<float> d;
    overBlock (d, data, count, [d] (auto x) { return hn::Tanh (d, x); });
}

template <class D, class V>
HWY_INLINE V rationalTanh (D d, V x)
{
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
    const hn::ScalableTag<float> d;
    const auto one = hn::Set (d, 1.0f);
    const auto minusOne = hn::Set (d, -1.0f);
    const auto mix = hn::Set (d, curve.mix);
    const auto dry = hn::Set (d, 1.0f - curve.mix);
    const auto onGain = hn::Set (d, curve.onGain);

    auto body = [&] (auto x, auto hardGain, auto hardWeight, auto softGain, auto softWeight)
    {
        const auto hard = hn::Min (hn::Max (hn::Mul (hardGain, x), minusOne), one);
        const auto driven = hn::Mul (softGain, x);
        const auto soft = exactTanh ? hn::Tanh (d, driven) : rationalTanh (d, driven);
        const auto shaped = hn::Add (hn::Mul (soft, softWeight), hn::Mul (hardWeight, hard));
        return hn::Mul (hn::Add (hn::Mul (mix, shaped), hn::Mul (dry, x)), onGain);
    };

    overBlock (d, data, count, body, curve.hardGain, curve.hardWeight, curve.softGain, curve.softWeight);
}

void DriveInPlace (float* HWY_RESTRICT data, const VectorMath::DriveCurve& curve, size_t count)
{
    if (curve.exactTanh)
        driveWith<true> (data, curve, count);
    else
        driveWith<false> (data, curve, count);
}

void FoldInPlace (float* HWY_RESTRICT data, const float* HWY_RESTRICT gain, float mixValue, float onGainValue, size_t count)
{
    const hn::ScalableTag<float> d;
    const auto quarter = hn::Set (d, 0.25f);
    const auto four = hn::Set (d, 4.0f);
    const auto mix = hn::Set (d, mixValue);
    const auto dry = hn::Set (d, 1.0f - mixValue);
    const auto onGain = hn::Set (d, onGainValue);

    auto body = [&] (auto x, auto g)
    {
        const auto u = hn::Add (hn::Mul (hn::Mul (g, x), quarter), quarter);
        const auto folded = hn::Mul (hn::Sub (hn::Abs (hn::Sub (u, hn::Round (u))), quarter), four);
        return hn::Mul (hn::Add (hn::Mul (folded, mix), hn::Mul (x, dry)), onGain);
    };

    overBlock (d, data, count, body, gain);
}

const char* CurrentTargetName()
{
    return hwy::TargetName (HWY_TARGET);
}

} // namespace vornix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vornix
{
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
