// Compiled once per instruction set by Highway's foreach_target; the functions
// at the end dispatch to the best one the running processor supports.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/VectorMath.cpp"
#include <hwy/foreach_target.h>

#include <hwy/contrib/math/math-inl.h>
#include <hwy/highway.h>

#include "dsp/VectorMath.h"

HWY_BEFORE_NAMESPACE();
namespace vornix::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

void TanhInPlace (float* HWY_RESTRICT data, size_t count)
{
    const hn::ScalableTag<float> d;
    const size_t lanes = hn::Lanes (d);

    size_t i = 0;
    for (; i + lanes <= count; i += lanes)
        hn::StoreU (hn::Tanh (d, hn::LoadU (d, data + i)), d, data + i);

    // The last partial vector goes through a zero-padded copy, so nothing past
    // `count` is read or written.
    if (i < count)
    {
        HWY_ALIGN float tail[HWY_MAX_BYTES / sizeof (float)] = {};
        for (size_t j = i; j < count; ++j)
            tail[j - i] = data[j];
        hn::Store (hn::Tanh (d, hn::Load (d, tail)), d, tail);
        for (size_t j = i; j < count; ++j)
            data[j] = tail[j - i];
    }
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
HWY_EXPORT (CurrentTargetName);

void VectorMath::tanhInPlace (float* data, size_t count) noexcept
{
    HWY_DYNAMIC_DISPATCH (TanhInPlace) (data, count);
}

const char* VectorMath::targetName() noexcept
{
    return HWY_DYNAMIC_DISPATCH (CurrentTargetName)();
}
} // namespace vornix
#endif
