/*
 * Checks VornixStage. The wet path multiplies by 1 + 0.09 times the amount (10 at 100, 5.5 at 50)
 * and folds anything beyond ±1 back inside, as a triangle wave. The local mix then blends it with
 * the dry input. Only the first two channels are processed. The amount ramps one step per channel
 * sample over 6000 steps, and the on gain applies at once. The harness's bypass suite is
 * instantiated through the BypassCase specialisation at the end.
 */
#include "dsp/VornixStage.h"

#include "dsp/StageHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vornix::test;

namespace
{
    void prepareStage (vornix::VornixStage& stage, int numChannels, float amount, float mix)
    {
        // Amount and mix are set before reset, so a test starts at them; the ramp test sets a new
        // amount after reset to make it glide.
        stage.prepare ({ 48000.0, 512, static_cast<juce::uint32> (numChannels) });
        stage.setAmount (amount);
        stage.setLocalMix (mix);
        stage.reset();
    }

    // Reflection at ±1 written piecewise: fold into one period [-1, 3), then mirror
    // the falling half.
    double reflect (double v)
    {
        // Shifts v + 1 into [0, 4), then back by one. For example, v = -2.5 gives -1.5 + 4 - 1 =
        // 1.5, which the next line mirrors to 0.5.
        const auto folded = v + 1.0 - 4.0 * std::floor ((v + 1.0) / 4.0) - 1.0;
        return folded <= 1.0 ? folded : 2.0 - folded;
    }
}

struct ReflectCase
{
    float amount;
    float mix;
    float input;
    double expected;
};

class VornixStageReflect : public ::testing::TestWithParam<ReflectCase> {};

TEST_P (VornixStageReflect, MirrorsExcursionsBeyondFullScale)
{
    const auto c = GetParam();

    // One, two and three channels are each run, so mono, stereo and extra-channel handling are
    // checked for every case.
    for (const auto numChannels : { 1, 2, 3 })
    {
        SCOPED_TRACE (numChannels);
        vornix::VornixStage stage;
        prepareStage (stage, numChannels, c.amount, c.mix);

        juce::AudioBuffer<float> buffer (numChannels, 3);
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < 3; ++i)
                buffer.setSample (ch, i, c.input);

        run (stage, buffer);

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR (buffer.getSample (0, i), c.expected, 1.0e-6);

            if (numChannels > 1)
            {
                EXPECT_NEAR (buffer.getSample (1, i), c.expected, 1.0e-6);
            }

            // A third channel must come out bit for bit as it went in.
            if (numChannels > 2)
            {
                EXPECT_EQ (buffer.getSample (2, i), c.input);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    Cases, VornixStageReflect,
    ::testing::Values (ReflectCase { 0.0f, 1.0f, 0.6f, 0.6 },
                       ReflectCase { 0.0f, 1.0f, -1.0f, -1.0 },
                       ReflectCase { 0.0f, 1.0f, 1.5f, 0.5 },
                       ReflectCase { 0.0f, 1.0f, -2.5f, 0.5 },
                       ReflectCase { 0.0f, 1.0f, 4.25f, 0.25 },
                       ReflectCase { 100.0f, 1.0f, 0.3f, -1.0 },  // gain 10: 3 -> -1
                       ReflectCase { 100.0f, 1.0f, 0.5f, 1.0 },   // 5 -> 1
                       ReflectCase { 100.0f, 1.0f, -0.2f, 0.0 },  // -2 -> 0
                       ReflectCase { 50.0f, 1.0f, 0.4f, reflect (5.5 * 0.4f) },
                       ReflectCase { 100.0f, 0.0f, 0.7f, 0.7 },
                       ReflectCase { 100.0f, 0.25f, 0.3f, 0.25 * -1.0 + 0.75 * 0.3f }));

// 2001 samples from -1 to 1 in steps of 0.001, scaled by 10, sweep the fold across [-10, 10], five
// periods of its 4-wide cycle.
TEST (VornixStage, ReflectionMatchesPiecewiseTriangleOverASweep)
{
    constexpr int numSamples = 2001;
    vornix::VornixStage stage;
    prepareStage (stage, 1, 100.0f, 1.0f);

    juce::AudioBuffer<float> buffer (1, numSamples);
    for (int i = 0; i < numSamples; ++i)
        buffer.setSample (0, i, -1.0f + 2.0f * static_cast<float> (i) / (numSamples - 1));

    juce::AudioBuffer<float> input (buffer);
    run (stage, buffer);

    for (int i = 0; i < numSamples; ++i)
        ASSERT_NEAR (buffer.getSample (0, i), reflect (10.0 * input.getSample (0, i)), 4.0e-6) << input.getSample (0, i);
}

// One amount step per channel sample: a 6000-step ramp (0.125 s at 48 kHz) ends after
// 6000 mono samples or 3000 stereo frames, left and right taking consecutive steps.
// A small input stays below ±1, so the output is (1 + 0.09 a) x.
TEST (VornixStage, AmountRampTakesOneStepPerChannelSample)
{
    constexpr int rampSteps = 6000;
    // The largest gain is 10, taking 0.05 to 0.5, so no sample reaches the fold and the output
    // stays linear in the amount.
    constexpr float x = 0.05f;

    for (const auto numChannels : { 1, 2 })
    {
        SCOPED_TRACE (numChannels);
        // 6000 frames in mono, 3000 in stereo, since each frame uses one step per channel.
        const auto framesToTarget = rampSteps / numChannels;

        vornix::VornixStage stage;
        prepareStage (stage, numChannels, 0.0f, 1.0f);
        stage.setAmount (100.0f);

        juce::AudioBuffer<float> buffer (numChannels, framesToTarget + 10);
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, x);

        run (stage, buffer);

        for (const auto frame : { 0, 1, framesToTarget / 2, framesToTarget - 1, framesToTarget + 9 })
        {
            for (int ch = 0; ch < numChannels; ++ch)
            {
                // Stereo frame 1 on the right channel takes step 1 * 2 + 1 + 1 = 4, so the amount
                // is 100 * 4 / 6000, about 0.067. The tolerance widens with the step for the float
                // sum.
                const auto step = std::min (frame * numChannels + ch + 1, rampSteps);
                const auto amount = 100.0 * step / rampSteps;
                EXPECT_NEAR (buffer.getSample (ch, frame), (1.0 + 0.09 * amount) * x, 1.0e-7 + 2.0e-8 * step)
                    << "frame " << frame << " channel " << ch;
            }
        }
    }
}

TEST (VornixStage, OnGainScalesTheOutputAtOnce)
{
    vornix::VornixStage stage;
    prepareStage (stage, 1, 0.0f, 1.0f);
    // Set after reset and still exact zero from the first sample, so the on gain is not ramped.
    stage.setOnGain (0.0f);

    juce::AudioBuffer<float> buffer (1, 4);
    for (int i = 0; i < 4; ++i)
        buffer.setSample (0, i, 0.5f);

    run (stage, buffer);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (buffer.getSample (0, i), 0.0f);
}

// The amount moves by the bypassed block's length: the next sample takes step 1501 of 6000.
template <>
struct vornix::test::BypassCase<vornix::VornixStage>
{
    static void prepare (vornix::VornixStage& stage)
    {
        prepareStage (stage, 1, 0.0f, 1.0f);
        stage.setAmount (100.0f);
    }

    static juce::AudioBuffer<float> input() { return constant (1, 1500, 0.05f); }

    static void expectRampMoved (vornix::VornixStage& stage)
    {
        // 1500 bypassed samples leave the ramp at step 1500, so the next sample takes step 1501.
        // That gives an amount of about 25.02, a gain of about 3.25 and an output of about 0.1626.
        expectNextSample (stage, 0.05f, (1.0 + 0.09 * 100.0 * 1501.0 / 6000.0) * 0.05, 1.0e-6);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P (VornixStage, StageBypass, vornix::VornixStage);
