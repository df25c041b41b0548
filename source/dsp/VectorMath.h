#pragma once

#include <cstddef>

namespace vornix
{

// Memoryless maths over whole buffers, vectorised with the widest instruction set
// the processor offers (picked once, at run time), so one binary uses AVX2 or
// AVX-512 where the machine has them and SSE elsewhere.
namespace VectorMath
{
    // data[i] = tanh (data[i]) for i < count. Largest absolute error against the C
    // library's double-precision tanh over [-20, 20]: below 2e-7 (VectorMathTest).
    void tanhInPlace (float* data, size_t count) noexcept;

    // The instruction set the dispatcher chose, for benchmark reports.
    const char* targetName() noexcept;
}

} // namespace vornix
