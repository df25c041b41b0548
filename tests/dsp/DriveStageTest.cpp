#include "dsp/DriveStage.h"

#include "dsp/StageHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vornix::test;

namespace
{
    void prepareStage (vornix::DriveStage& stage, int numChannels, float drive, float crossfade, float mix)
    {
        stage.prepare ({ 48000.0, 512, static_cast<juce::uint32> (numChannels) });
        stage.setDrive (drive);
        stage.setCrossfade (crossfade);
        stage.setLocalMix (mix);
        stage.reset();
    }

    double padeTanh (double x)
    {
        const auto x2 = x * x;
        return x * (135135.0 + 17325.0 * x2 + 378.0 * x2 * x2 + x2 * x2 * x2)
             / (135135.0 + 62370.0 * x2 + 3150.0 * x2 * x2 + 28.0 * x2 * x2 * x2);
    }
}

struct ShapeCase
{
    int numChannels;
    float drive;
    float crossfade;
    float mix;
    float input;
};

class DriveStageShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P (DriveStageShape, BlendsClipperAndTanhThenMixesWithTheInput)
{
    const auto c = GetParam();
    vornix::DriveStage stage;
    prepareStage (stage, c.numChannels, c.drive, c.crossfade, c.mix);

    juce::AudioBuffer<float> buffer (c.numChannels, 4);
    for (int ch = 0; ch < c.numChannels; ++ch)
        for (int i = 0; i < 4; ++i)
            buffer.setSample (ch, i, c.input);

    run (stage, buffer);

    // Stereo uses the exact tanh, every other layout the unlimited Pade approximant.
    const double x = c.input;
    const auto g = 1.0 + c.drive * 0.49;
    const auto soft = c.numChannels == 2 ? std::tanh (g * x) : padeTanh (g * x);
    const auto hard = std::clamp (g * x, -1.0, 1.0);
    const auto shaped = (1.0 - c.crossfade) * soft + c.crossfade * hard;
    const auto expected = c.mix * shaped + (1.0 - c.mix) * x;

    const auto processedChannels = c.numChannels == 2 ? 2 : 1;

    for (int ch = 0; ch < c.numChannels; ++ch)
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (buffer.getSample (ch, i), ch < processedChannels ? expected : x, 2.0e-6 * std::abs (expected) + 1.0e-6)
                << "channel " << ch;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, DriveStageShape,
    ::testing::Values (
        // drive 0: plain tanh on stereo, the approximant on mono
        ShapeCase { 2, 0.0f, 0.0f, 1.0f, 0.5f },
        ShapeCase { 2, 0.0f, 0.0f, 1.0f, -2.5f },
        ShapeCase { 1, 0.0f, 0.0f, 1.0f, 0.5f },
        ShapeCase { 1, 0.0f, 0.0f, 1.0f, -2.5f },
        // drive 100 near full scale: stereo saturates at 1, mono overshoots (about 1.75)
        ShapeCase { 2, 100.0f, 0.0f, 1.0f, 0.98f },
        ShapeCase { 1, 100.0f, 0.0f, 1.0f, 0.98f },
        // drive 100, pure hard clip: x * 50 clipped to ±1
        ShapeCase { 2, 100.0f, 1.0f, 1.0f, 0.01f },
        ShapeCase { 2, 100.0f, 1.0f, 1.0f, -0.3f },
        // blends of the two curves and of dry and wet
        ShapeCase { 2, 50.0f, 0.5f, 1.0f, 0.03f },
        ShapeCase { 1, 30.0f, 0.25f, 0.3f, -0.2f },
        ShapeCase { 2, 100.0f, 1.0f, 0.0f, 0.7f },
        // a third channel passes unchanged
        ShapeCase { 3, 20.0f, 0.5f, 1.0f, 0.1f }));

// Each channel sample reads drive twice (hard branch first), so a 6000-step ramp
// (0.125 s at 48 kHz) ends after 1500 stereo frames or 3000 mono samples. With a
// pure hard clip and a small input the output is (1 + 0.49 d) x, d being the drive
// of the hard branch's read.
TEST (DriveStage, DriveRampTakesTwoStepsPerChannelSample)
{
    constexpr int rampSteps = 6000;
    constexpr float x = 0.01f;

    for (const auto numChannels : { 1, 2 })
    {
        SCOPED_TRACE (numChannels);
        const auto readsPerFrame = 2 * numChannels;
        const auto framesToTarget = rampSteps / readsPerFrame;

        vornix::DriveStage stage;
        prepareStage (stage, numChannels, 0.0f, 1.0f, 1.0f);
        stage.setDrive (100.0f);

        juce::AudioBuffer<float> buffer (numChannels, framesToTarget + 10);
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, x);

        run (stage, buffer);

        for (const auto frame : { 0, 1, framesToTarget / 2, framesToTarget - 1, framesToTarget, framesToTarget + 9 })
        {
            for (int ch = 0; ch < numChannels; ++ch)
            {
                const auto step = std::min (frame * readsPerFrame + 2 * ch + 1, rampSteps);
                const auto drive = 100.0 * step / rampSteps;

                // Tight at the start of the ramp, where one step too many or too few
                // shows, looser later for the float sum of the steps.
                const auto tolerance = 1.0e-7 + 2.0e-8 * step;
                EXPECT_NEAR (buffer.getSample (ch, frame), (1.0 + 0.49 * drive) * x, tolerance)
                    << "frame " << frame << " channel " << ch;
            }
        }
    }
}

TEST (DriveStage, MixAndOnGainJumpWithoutRamp)
{
    vornix::DriveStage stage;
    prepareStage (stage, 2, 0.0f, 1.0f, 1.0f);
    stage.setLocalMix (0.0f);
    stage.setOnGain (0.5f);

    juce::AudioBuffer<float> buffer (2, 2);
    buffer.setSample (0, 0, 0.4f);
    buffer.setSample (1, 0, -0.6f);
    buffer.setSample (0, 1, 0.2f);
    buffer.setSample (1, 1, 0.1f);
    run (stage, buffer);

    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), 0.2f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 0), -0.3f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 1), 0.1f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 1), 0.05f);
}

// Drive moves by the bypassed block's length: the next sample takes step 1001 of 6000.
template <>
struct vornix::test::BypassCase<vornix::DriveStage>
{
    static void prepare (vornix::DriveStage& stage)
    {
        prepareStage (stage, 1, 0.0f, 1.0f, 1.0f);
        stage.setDrive (100.0f);
    }

    static juce::AudioBuffer<float> input() { return constant (1, 1000, 0.01f); }

    static void expectRampMoved (vornix::DriveStage& stage)
    {
        expectNextSample (stage, 0.01f, (1.0 + 0.49 * 100.0 * 1001.0 / 6000.0) * 0.01, 1.0e-5);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P (DriveStage, StageBypass, vornix::DriveStage);
