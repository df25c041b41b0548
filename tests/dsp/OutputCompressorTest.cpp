#include "dsp/OutputCompressor.h"

#include "dsp/StageHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vornix::test;

namespace
{
    const double threshold = std::pow (10.0, -1.0 / 20.0); // -1 dB
    constexpr double twoPi = 6.283185307179586;


    // Ratio 2: above the threshold the gain is (level / threshold)^(1/2 - 1).
    double gainAt (double level)
    {
        return level < threshold ? 1.0 : std::pow (level / threshold, -0.5);
    }

    // The detector hears the compressor's own output, so a steady input x settles where
    // the output y satisfies y = gain (y) x, that is y = (sqrt (threshold) x)^(2/3).
    double settledOutput (double x)
    {
        return x < threshold ? x : std::pow (std::sqrt (threshold) * x, 2.0 / 3.0);
    }
}

TEST (OutputCompressor, SteadyLevelsSettleOnTheFeedbackCurve)
{
    struct Case
    {
        int numChannels;
        float input;
    };

    // 0.88 is below the threshold; 1.0592537 settles at output level 1 (gain 0.944),
    // 0.980808 at 0.95 (gain 0.969).
    for (const auto c : { Case { 1, 0.5f }, Case { 1, 0.88f }, Case { 1, 1.0592537f }, Case { 1, 0.980808f },
                          Case { 1, 2.0f }, Case { 2, 1.0592537f } })
    {
        SCOPED_TRACE (c.input);
        vornix::OutputCompressor compressor;
        compressor.prepare ({ 48000.0, 512, static_cast<juce::uint32> (c.numChannels) });

        auto buffer = constant (c.numChannels, 96000, c.input);
        run (compressor, buffer);

        // With coefficients this close to 1 the float detector stops moving a few
        // 1e-5 short of the exact fixed point.
        for (int ch = 0; ch < c.numChannels; ++ch)
            EXPECT_NEAR (buffer.getSample (ch, 95999), settledOutput (c.input), 1.0e-4) << "channel " << ch;
    }

}

// At 1 kHz the attack coefficient is exp (-2 pi / 150) and the release exp (-2 pi / 250).
// From silence the first sample passes (the detector still holds 0); the second is
// compressed by the level the attack has reached. A negative input is not heard by the
// detector, which then falls by the release coefficient each sample.
TEST (OutputCompressor, DetectorAttacksAndReleasesOnItsOwnPositiveOutput)
{
    const auto attack = std::exp (-twoPi / 150.0);
    const auto release = std::exp (-twoPi / 250.0);

    vornix::OutputCompressor compressor;
    compressor.prepare ({ 1000.0, 512, 1 });

    auto loud = constant (1, 3, 100.0f);
    run (compressor, loud);

    const auto state1 = 100.0 * (1.0 - attack);
    const auto y1 = 100.0 * gainAt (state1);
    const auto state2 = y1 + attack * (state1 - y1);
    EXPECT_FLOAT_EQ (loud.getSample (0, 0), 100.0f);
    EXPECT_NEAR (loud.getSample (0, 1), y1, 1.0e-3);
    EXPECT_NEAR (loud.getSample (0, 2), 100.0 * gainAt (state2), 1.0e-3);

    compressor.reset();
    auto steady = constant (1, 2000, 4.0f);
    run (compressor, steady);
    const auto settled = settledOutput (4.0);
    ASSERT_NEAR (steady.getSample (0, 1999), settled, 1.0e-5);

    auto negative = constant (1, 60, -0.5f);
    run (compressor, negative);

    for (int n = 0; n < 60; ++n)
        EXPECT_NEAR (negative.getSample (0, n), -0.5 * gainAt (settled * std::pow (release, n)), 1.0e-5) << n;
}

TEST (OutputCompressor, ResetForgetsThePastAndExtraChannelsPassUnchanged)
{
    vornix::OutputCompressor compressor;
    compressor.prepare ({ 48000.0, 512, 1 });

    auto loud = constant (1, 48000, 3.0f);
    run (compressor, loud);
    ASSERT_LT (loud.getSample (0, 47999), 2.5f);

    compressor.reset();
    auto stereo = constant (2, 1, 3.0f);
    run (compressor, stereo);

    EXPECT_EQ (stereo.getSample (0, 0), 3.0f);
    EXPECT_EQ (stereo.getSample (1, 0), 3.0f);
}

// 0.5 is below the threshold, so it passes unchanged once the detector is sane again.
template <>
struct vornix::test::NonFiniteCase<vornix::OutputCompressor>
{
    static void prepare (vornix::OutputCompressor& compressor) { compressor.prepare ({ 48000.0, 512, 1 }); }

    static constexpr int numSamples = 16;
    static constexpr int nanIndex = 4;
    static constexpr float level = 0.5f;
};

INSTANTIATE_TYPED_TEST_SUITE_P (OutputCompressor, StageNonFiniteInput, vornix::OutputCompressor);
