/*
 * Checks StereoWidth as the chain runs it, through the harness's run(). Each output is the mid (L
 * + R) / 2 plus or minus width times the side (L - R) / 2, with the sign set by the channel.
 * Blocks of other than two channels pass untouched. A width set after reset glides to its target
 * instead of jumping. Each test prepares at 48 kHz, sets the width and resets before running
 * blocks of constant frames.
 */
#include "dsp/StereoWidth.h"

#include "dsp/StageHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vornix::test;

namespace
{

    // Writes left to channel 0 and right to channel 1 on every sample; a third channel is never
    // written here.
    juce::AudioBuffer<float> frames (int numChannels, int numSamples, float left, float right)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            buffer.setSample (0, i, left);

            if (numChannels > 1)
                buffer.setSample (1, i, right);
        }

        return buffer;
    }
}

TEST (StereoWidth, ScalesTheSideSignal)
{
    struct Case
    {
        float width, left, right, expectedLeft, expectedRight;
    };

    // Width 2 with L = 0.2 and R = 0.6 gives mid 0.4 and side -0.2, doubled to -0.4, so L = 0.0
    // and R = 0.8; width 0.5 halves the side to -0.1, giving 0.3 and 0.5.
    for (const auto c : { Case { 0.0f, 0.2f, 0.6f, 0.4f, 0.4f },    // mono: (L + R) / 2 on both
                          Case { 0.0f, -0.9f, 0.3f, -0.3f, -0.3f },
                          Case { 1.0f, 0.2f, 0.6f, 0.2f, 0.6f },    // unchanged
                          Case { 2.0f, 0.2f, 0.6f, 0.0f, 0.8f },    // side doubled
                          Case { 0.5f, 0.2f, 0.6f, 0.3f, 0.5f } })
    {
        SCOPED_TRACE (c.width);
        vornix::StereoWidth width;
        width.prepare ({ 48000.0, 512, 2 });
        width.setWidth (c.width);
        // Reset follows setWidth here, so the block is expected at the new width from its first
        // sample; the glide test reverses the order to get a ramp.
        width.reset();

        auto buffer = frames (2, 8, c.left, c.right);
        run (width, buffer);

        for (int i = 0; i < 8; ++i)
        {
            EXPECT_NEAR (buffer.getSample (0, i), c.expectedLeft, 1.0e-7);
            EXPECT_NEAR (buffer.getSample (1, i), c.expectedRight, 1.0e-7);
        }
    }
}

TEST (StereoWidth, OnlyTwoChannelBlocksAreTouched)
{
    vornix::StereoWidth width;
    width.prepare ({ 48000.0, 512, 2 });
    width.setWidth (0.0f);
    width.reset();

    // Width 0 would collapse a stereo pair to mono, so exact matches on channels 0 and 1 show that
    // these blocks were not processed.
    for (const auto numChannels : { 1, 3 })
    {
        auto buffer = frames (numChannels, 4, 0.2f, 0.6f);
        run (width, buffer);

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (buffer.getSample (0, i), 0.2f);

            if (numChannels > 1)
            {
                EXPECT_EQ (buffer.getSample (1, i), 0.6f);
            }
        }
    }
}

// Prepared at width 0.5; a new width glides over 0.125 s (6000 frames at 48 kHz), one
// step per frame. With L = 0 and R = 1 the outputs are 0.5 -+ 0.5 w.
TEST (StereoWidth, WidthGlidesOneStepPerFrame)
{
    vornix::StereoWidth width;
    width.prepare ({ 48000.0, 512, 2 });
    width.reset();
    width.setWidth (2.0f);

    // 6100 frames cover the 6000-step glide plus 100 frames held at the target.
    auto buffer = frames (2, 6100, 0.0f, 1.0f);
    run (width, buffer);

    for (const auto n : { 0, 1, 3000, 5999, 6099 })
    {
        // Sample n takes step n + 1, held at 6000. At n = 3000, w = 0.5 + 1.5 * 3001 / 6000 =
        // 1.25025, so left is -0.125125 and right is 1.125125. By n = 6099, w has reached 2.
        const auto step = std::min (n + 1, 6000);
        const auto w = 0.5 + 1.5 * step / 6000.0;

        // Tight at the start, looser later for the float sum of the steps.
        const auto tolerance = 1.0e-7 + 2.0e-8 * step;
        EXPECT_NEAR (buffer.getSample (0, n), 0.5 - 0.5 * w, tolerance) << n;
        EXPECT_NEAR (buffer.getSample (1, n), 0.5 + 0.5 * w, tolerance) << n;
    }
}
