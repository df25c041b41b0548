#include "dsp/DelayStage.h"

#include "dsp/StageHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#if JUCE_LINUX
 #include "ScopedAddressSpaceLimit.h"
#endif

using namespace vornix::test;

namespace
{
    // Ramp length 0 makes delay time, feedback and mix jump to their targets.
    void prepareStage (vornix::DelayStage& stage, double rate, int numChannels, float delaySeconds, float feedback, float mix)
    {
        stage.prepare ({ rate, 512, static_cast<juce::uint32> (numChannels) });
        stage.setDelayTime (delaySeconds);
        stage.setFeedback (feedback);
        stage.setLocalMix (mix);
        stage.setRampLength (0.0);
    }

    juce::AudioBuffer<float> impulse (int numChannels, int numSamples)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        return buffer;
    }

    std::vector<int> nonZeroIndices (const juce::AudioBuffer<float>& buffer, int channel)
    {
        std::vector<int> indices;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (buffer.getSample (channel, i) != 0.0f)
                indices.push_back (i);

        return indices;
    }
}

// 500 ms at 48 kHz is 24000 samples, but the write position has already advanced when
// the read position is formed and the interpolation centres one tap ahead: the impulse
// appears 23998 samples later, once, at full level. Channels do not feed each other.
TEST (DelayStage, ImpulseComesBackOnceAfterTheDelay)
{
    for (const auto numChannels : { 1, 2 })
    {
        SCOPED_TRACE (numChannels);
        vornix::DelayStage stage;
        prepareStage (stage, 48000.0, numChannels, 0.5f, 0.0f, 1.0f);

        auto buffer = impulse (numChannels, 50000);
        run (stage, buffer);

        EXPECT_EQ (nonZeroIndices (buffer, 0), std::vector<int> { 23998 });
        EXPECT_FLOAT_EQ (buffer.getSample (0, 23998), 1.0f);

        if (numChannels == 2)
        {
            EXPECT_TRUE (nonZeroIndices (buffer, 1).empty());
        }
    }
}

// The feedback sample joins the line at the next write, one sample after the repeat
// was read, so repeats follow every 23999 samples, each half the one before.
TEST (DelayStage, FeedbackHalvesEachRepeat)
{
    vornix::DelayStage stage;
    prepareStage (stage, 48000.0, 1, 0.5f, 0.5f, 1.0f);

    auto buffer = impulse (1, 80000);
    run (stage, buffer);

    EXPECT_EQ (nonZeroIndices (buffer, 0), (std::vector<int> { 23998, 47997, 71996 }));
    EXPECT_FLOAT_EQ (buffer.getSample (0, 23998), 1.0f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 47997), 0.5f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 71996), 0.25f);
}

// Third-order Lagrange interpolation reproduces any cubic exactly: the output is the
// input polynomial evaluated d - 2 samples back, for whole and fractional d alike.
TEST (DelayStage, FractionalDelaysAreExactForCubicSignals)
{
    constexpr double rate = 1024.0;
    auto signal = [] (double n)
    {
        const auto t = (n - 100.0) / 40.0;
        return t * t * t - 2.0 * t;
    };

    for (const auto delay : { 4.0, 7.5, 10.25, 30.8125 })
    {
        SCOPED_TRACE (delay);
        vornix::DelayStage stage;
        prepareStage (stage, rate, 1, static_cast<float> (delay / rate), 0.0f, 1.0f);

        juce::AudioBuffer<float> buffer (1, 200);
        for (int n = 0; n < 200; ++n)
            buffer.setSample (0, n, static_cast<float> (signal (n)));

        run (stage, buffer);

        for (int n = 40; n < 200; ++n)
            ASSERT_NEAR (buffer.getSample (0, n), signal (n + 2.0 - delay), 1.0e-5) << n;
    }
}

// The delay time is read twice per sample, so a change glides over half the ramp
// length: 0.5 s at 8 kHz is 4000 steps, done after 2000 samples. With a linear input
// x[n] = c n the output c (n + 2 - d[n]) gives away the delay d[n] of every sample.
// Changing the ramp length makes the values jump to their targets.
TEST (DelayStage, DelayTimeGlidesOverHalfTheRampLength)
{
    constexpr double rate = 8000.0;
    constexpr double c = 1.0e-3;
    constexpr int rampSteps = 4000;

    vornix::DelayStage stage;
    prepareStage (stage, rate, 1, 0.1f, 0.0f, 1.0f);
    stage.setRampLength (0.5);

    int n = 0;
    auto processWithDelays = [&] (int numSamples)
    {
        juce::AudioBuffer<float> buffer (1, numSamples);
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (0, i, static_cast<float> (c * (n + i)));

        run (stage, buffer);

        std::vector<double> delays;
        for (int i = 0; i < numSamples; ++i)
            delays.push_back (n + i + 2.0 - buffer.getSample (0, i) / c);

        n += numSamples;
        return delays;
    };

    auto delays = processWithDelays (6000);
    EXPECT_NEAR (delays.back(), 800.0, 0.02);

    stage.setDelayTime (0.6f);
    delays = processWithDelays (3000);

    for (const auto k : { 0, 1, 500, 1000, 1999, 2000, 2999 })
    {
        const auto step = std::min (2 * k + 1, rampSteps);
        const auto expected = 800.0 + 4000.0 * step / rampSteps;
        const auto tolerance = (k < 2 || k >= 2000) ? 0.02 : 0.5;
        EXPECT_NEAR (delays[(size_t) k], expected, tolerance) << k;
    }

    stage.setDelayTime (0.1f);
    stage.setRampLength (0.25);
    EXPECT_DOUBLE_EQ (stage.getRampLength(), 0.25);
    delays = processWithDelays (10);
    EXPECT_NEAR (delays.front(), 800.0, 0.02);
}

// A delay time of 0 passes the input at full level whatever the mix, and sends the
// feedback to 0.
TEST (DelayStage, ZeroDelayTimePassesTheInput)
{
    for (const auto mix : { 0.0f, 0.5f, 1.0f })
    {
        SCOPED_TRACE (mix);
        vornix::DelayStage stage;
        prepareStage (stage, 48000.0, 2, 0.0f, 0.8f, mix);

        juce::AudioBuffer<float> buffer (2, 64);
        for (int i = 0; i < 64; ++i)
        {
            buffer.setSample (0, i, std::sin (0.1f * i));
            buffer.setSample (1, i, 0.5f);
        }

        juce::AudioBuffer<float> input (buffer);
        run (stage, buffer);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));

        EXPECT_EQ (stage.getFeedbackTarget(), 0.0f);
    }
}

TEST (DelayStage, MixBlendsDryAndDelayedSignal)
{
    vornix::DelayStage stage;
    prepareStage (stage, 1024.0, 1, 0.015625f, 0.0f, 0.25f); // 16 samples
    stage.setOnGain (0.5f);

    auto buffer = impulse (1, 20);
    run (stage, buffer);

    // Dry 0.75 of the input; wet 0.25 of the delayed signal, times the on-gain.
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), 0.75f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 14), 0.125f);
    EXPECT_EQ (nonZeroIndices (buffer, 0), (std::vector<int> { 0, 14 }));
}

// Non-finite times are refused (the last valid one stays); huge finite ones wrap into
// the line at once instead of being reduced one line length at a time.
TEST (DelayStage, InvalidAndHugeDelayTimesNeitherHangNorLeaveTheLine)
{
    vornix::DelayStage stage;
    prepareStage (stage, 48000.0, 2, 0.25f, 0.5f, 1.0f);

    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
    {
        stage.setDelayTime (bad);
        EXPECT_EQ (stage.getDelayTimeTarget(), 0.25f);
    }

    stage.setFeedback (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (stage.getFeedbackTarget(), 0.5f);

    for (const auto huge : { 1.0e30f, -1.0e30f, 3.0e38f })
    {
        SCOPED_TRACE (huge);
        stage.setDelayTime (huge);
        stage.setRampLength (0.0);

        auto buffer = impulse (2, 256);
        run (stage, buffer);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    }
}

// Each line holds 32 s at the base rate: 1,411,200 samples at 44.1 kHz.
TEST (DelayStage, UsesThirtyTwoSecondsAtTheBaseRate)
{
    vornix::DelayStage stage;
    stage.prepare ({ 44100.0, 512, 2 });
    EXPECT_EQ (stage.getUsedLength(), 1411200);
}

// Above 1,536,000 Hz, 32 s would not fit: the used length stops at the allocation and
// the write position wraps there. Runs more samples than the line holds.
TEST (DelayStage, RunsPastTheEndOfTheLineAtRatesAboveTheAllocation)
{
    vornix::DelayStage stage;
    prepareStage (stage, 3072000.0, 1, 10.0f, 0.5f, 1.0f);
    ASSERT_EQ (stage.getUsedLength(), vornix::DelayStage::capacity);

    constexpr int blockSize = 1 << 16;
    juce::AudioBuffer<float> buffer (1, blockSize);
    auto remaining = static_cast<long long> (vornix::DelayStage::capacity) + 2 * blockSize;

    while (remaining > 0)
    {
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (0, i, (i & 1) != 0 ? 0.25f : -0.25f);

        run (stage, buffer);
        remaining -= blockSize;
    }

    for (int i = 0; i < blockSize; ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
}

// Neither prepare (which commits the pages in use) nor reset changes what the lines
// hold. At 128 Hz the line is 4096 samples: a value left at index 4000 comes back
// once the restarted read position reaches the end of the line.
TEST (DelayStage, PrepareAndResetKeepTheLineContents)
{
    vornix::DelayStage stage;
    prepareStage (stage, 128.0, 1, 1.0f, 0.0f, 1.0f);

    juce::AudioBuffer<float> first (1, 4010);
    first.clear();
    first.setSample (0, 4000, 1.0f);
    run (stage, first);

    prepareStage (stage, 128.0, 1, 1.0f, 0.0f, 1.0f);
    stage.reset();

    // Sample n reads index n + 2 - 128 + 4096, which is 4000 at n = 30.
    juce::AudioBuffer<float> silence (1, 200);
    silence.clear();
    run (stage, silence);

    EXPECT_EQ (nonZeroIndices (silence, 0), std::vector<int> { 30 });
    EXPECT_FLOAT_EQ (silence.getSample (0, 30), 1.0f);
}

template <>
struct vornix::test::BypassCase<vornix::DelayStage>
{
    static void prepare (vornix::DelayStage& stage)
    {
        prepareStage (stage, 8000.0, 1, 0.1f, 0.0f, 1.0f);
        stage.setRampLength (0.5);
        stage.setDelayTime (0.0f); // reached after 4000 steps
    }

    static juce::AudioBuffer<float> input() { return constant (1, 4000, 0.3f); }

    // Delay time 0 reached: the input passes at full level.
    static void expectRampMoved (vornix::DelayStage& stage) { expectNextSample (stage, 0.6f, 0.6f, 0.0); }
};

INSTANTIATE_TYPED_TEST_SUITE_P (DelayStage, StageBypass, vornix::DelayStage);

#if JUCE_LINUX
// 393 MB are reserved per instance, but only the part used at the prepared rate may
// cost resident memory, and prepare must have committed that part already.
TEST (DelayStage, CommitsOnlyTheUsedPartOfTheLines)
{
    const auto residentBytes = [] { return ScopedAddressSpaceLimit::residentBytes(); };

    const auto before = residentBytes();
    vornix::DelayStage stage;
    const auto constructed = residentBytes();
    stage.prepare ({ 48000.0, 512, 2 });
    const auto prepared = residentBytes();

    constexpr long usedBytes = 2L * 1536000L * static_cast<long> (sizeof (float));
    EXPECT_LT (constructed - before, 8L << 20);
    EXPECT_GT (prepared - constructed, usedBytes * 9 / 10);
    EXPECT_LT (prepared - before, usedBytes + (16L << 20));
}

// Memory refused at prepare leaves a stage without lines that passes audio through
// unchanged; a later prepare with memory to spare gets the lines and delays again.
TEST (DelayStage, PassesAudioThroughWhileItsLinesAreRefused)
{
    vornix::DelayStage stage;

    {
        ScopedAddressSpaceLimit limit (64L << 20);
        ASSERT_TRUE (limit.isActive());
        prepareStage (stage, 1024.0, 2, 0.015625f, 0.5f, 1.0f); // 16 samples
    }

    EXPECT_FALSE (stage.hasLines());
    EXPECT_EQ (stage.getUsedLength(), 0);

    auto buffer = impulse (2, 256);
    const auto input (buffer);
    run (stage, buffer);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << ch << " " << i;

    prepareStage (stage, 1024.0, 1, 0.015625f, 0.0f, 1.0f);
    EXPECT_TRUE (stage.hasLines());

    auto again = impulse (1, 256);
    run (stage, again);
    EXPECT_EQ (nonZeroIndices (again, 0), std::vector<int> { 14 });
}
#endif
