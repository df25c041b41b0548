// The vector tanh next to the C library's, per sample, on a block the size the
// chain sees at 16x (512 host samples).
#include "dsp/VectorMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
// Evenly spaced values from -4 up to just below 4. With length 8192 the step is 8/8192 ≈ 0.00098,
// and the last value is ≈ 3.999.
std::vector<float> ramp (size_t length)
{
    std::vector<float> x (length);
    for (size_t i = 0; i < length; ++i)
        x[i] = -4.0f + 8.0f * (float) i / (float) length;
    return x;
}

void BM_TanhCLibrary (benchmark::State& state)
{
    // 8192 is 512 host samples times 16.
    const auto input = ramp (8192);
    auto buffer = input;
    for (auto _ : state)
    {
        // Reads input and writes buffer, so every iteration sees the same ramp.
        for (size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = std::tanh (input[i]);
        benchmark::DoNotOptimize (buffer.data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) buffer.size());
}

void BM_TanhVector (benchmark::State& state)
{
    const auto input = ramp (8192);
    auto buffer = input;
    for (auto _ : state)
    {
        // tanhInPlace overwrites buffer, so the ramp is copied back each iteration. The copy's
        // cost is counted in this benchmark.
        std::copy (input.begin(), input.end(), buffer.begin());
        vornix::VectorMath::tanhInPlace (buffer.data(), buffer.size());
        benchmark::DoNotOptimize (buffer.data());
    }
    state.SetLabel (vornix::VectorMath::targetName());
    // Counts samples, so the report gives a per-sample rate.
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) buffer.size());
}
} // namespace

BENCHMARK (BM_TanhCLibrary);
BENCHMARK (BM_TanhVector);
