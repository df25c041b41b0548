#pragma once

#include <cstddef>

namespace vornix
{

// Memoryless maths over whole buffers, vectorised with the widest instruction set
// the processor offers (picked once, at run time), so one binary uses AVX2 or
// AVX-512 where the machine has them and SSE elsewhere. Each kernel does, lane by
// lane, the same float operations in the same order as the scalar formula it
// documents, so only the vector tanh differs from the C library.
namespace VectorMath
{
    // data[i] = tanh (data[i]) for i < count. Largest absolute error against the C
    // library's double-precision tanh over [-20, 20]: below 2e-7 (VectorMathTest).
    void tanhInPlace (float* data, size_t count) noexcept;

    // The drive curve per sample, with per-sample gains and weights:
    //   hard = clamp (hardGain x, -1, 1), soft = tanh (softGain x)
    //   x = (mix (soft softWeight + hardWeight hard) + (1 - mix) x) onGain
    // exactTanh picks the vector tanh above, otherwise the rational approximant
    // x (135135 + x²(17325 + x²(378 + x²))) / (135135 + x²(62370 + x²(3150 + 28x²))).
    struct DriveCurve
    {
        const float* hardGain;
        const float* hardWeight;
        const float* softGain;
        const float* softWeight;
        float mix;
        float onGain;
        bool exactTanh;
    };
    void driveInPlace (float* data, const DriveCurve& curve, size_t count) noexcept;

    // The wave-reflection fold per sample: a triangle of period 4 in gain x,
    //   u = gain x / 4 + 1/4, folded = 4 (|u - nearest integer (u)| - 1/4)
    //   x = (folded mix + x (1 - mix)) onGain, nearest integer rounding ties to even.
    void foldInPlace (float* data, const float* gain, float mix, float onGain, size_t count) noexcept;

    // The instruction set the dispatcher chose, for benchmark reports.
    const char* targetName() noexcept;
}

} // namespace vornix
