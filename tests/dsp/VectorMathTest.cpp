// The vectorised maths against the C library in double precision.
#include "dsp/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
double largestTanhError (std::vector<float> x)
{
    const auto input = x;
    vornix::VectorMath::tanhInPlace (x.data(), x.size());

    double worst = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
        worst = std::max (worst, std::abs ((double) x[i] - std::tanh ((double) input[i])));
    return worst;
}
} // namespace

TEST (VectorMath, TanhMatchesTheCLibraryOverTheWholeRange)
{
    // Dense over [-20, 20], where tanh leaves ±1, and the values around zero where
    // relative precision matters most; large magnitudes saturate.
    std::vector<float> x;
    for (int i = -2000000; i <= 2000000; ++i)
        x.push_back ((float) i * 1.0e-5f);
    for (float v : { 1.0e-30f, -1.0e-30f, 1.0e-7f, 30.0f, -30.0f, 1.0e4f, -1.0e4f, 3.0e38f, -3.0e38f })
        x.push_back (v);

    const auto error = largestTanhError (x);
    std::cout << "largest absolute error of the vector tanh: " << error << " (" << vornix::VectorMath::targetName() << ")\n";
    EXPECT_LT (error, 2.0e-7);
}

TEST (VectorMath, EveryLengthIsWholeAndNothingBeyondItIsTouched)
{
    // Lengths around every vector width, so the partial last vector is exercised.
    for (size_t length = 0; length <= 67; ++length)
    {
        SCOPED_TRACE (length);
        std::vector<float> buffer (length + 8, 7.0f);
        for (size_t i = 0; i < length; ++i)
            buffer[i] = 0.05f * (float) i - 1.5f;

        vornix::VectorMath::tanhInPlace (buffer.data(), length);

        for (size_t i = 0; i < length; ++i)
            EXPECT_NEAR (buffer[i], std::tanh (0.05 * (double) i - 1.5), 2.0e-7);
        for (size_t i = length; i < buffer.size(); ++i)
            EXPECT_EQ (buffer[i], 7.0f);
    }
}
