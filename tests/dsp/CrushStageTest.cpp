#include "dsp/CrushStage.h"

#include "dsp/StageHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vornix::test;

namespace
{
    void prepareStage (vornix::CrushStage& stage, int numChannels, float amount, float mix, int oversamplingIndex = 0)
    {
        stage.prepare ({ 48000.0, 512, static_cast<juce::uint32> (numChannels) });
        stage.setAmount (amount);
        stage.setLocalMix (mix);
        stage.setOversamplingIndex (oversamplingIndex);
        stage.reset();
    }

    // Capture increment straight from the exponential form 2^(lo (hi/lo)^(a/100)) - 1.
    double expectedIncrement (int oversamplingIndex, double amount)
    {
        const double low[] = { 0.015, 0.015, 0.015, 0.0055, 0.0035 };
        const double high[] = { 0.1, 0.05, 0.025, 0.015, 0.015 };
        const auto lo = low[oversamplingIndex];
        const auto hi = high[oversamplingIndex];
        return std::pow (2.0, lo * std::pow (hi / lo, amount / 100.0)) - 1.0;
    }

    // Distinct, slowly rising values, so every capture shows as a change of output.
    juce::AudioBuffer<float> risingInput (int numChannels, int numSamples)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (ch, i, 0.1f * static_cast<float> (ch + 1) + 1.0e-5f * static_cast<float> (i));

        return buffer;
    }

    std::vector<int> captureIndices (const juce::AudioBuffer<float>& output, int channel)
    {
        std::vector<int> indices;
        auto previous = 0.0f;

        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            if (output.getSample (channel, i) != previous)
                indices.push_back (i);

            previous = output.getSample (channel, i);
        }

        return indices;
    }
}

// Amount 0 captures every sample; what comes out is the input on a 2^-31 grid,
// truncated toward zero and saturated at full scale.
TEST (CrushStage, AmountZeroTruncatesToThe32BitGrid)
{
    struct Case
    {
        float input;
        double expected;
    };

    const double lsb = std::ldexp (1.0, -31);
    const Case cases[] = { { 0.3f, 0.3f },
                           { -0.7f, -0.7f },
                           { 1.0e-10f, 0.0 },
                           { -1.0e-10f, 0.0 },
                           { 1.0e-9f, 2.0 * lsb },
                           { -3.3e-9f, -7.0 * lsb },
                           { -1.0f, -1.0 },
                           { 1.0f, 1.0 },
                           { 1.5f, 1.0 },
                           { -3.0f, -1.0 } };

    vornix::CrushStage stage;
    prepareStage (stage, 1, 0.0f, 1.0f);

    juce::AudioBuffer<float> buffer (1, static_cast<int> (std::size (cases)));
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, cases[i].input);

    run (stage, buffer);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        EXPECT_EQ (buffer.getSample (0, i), static_cast<float> (cases[i].expected)) << cases[i].input;
}

struct SpacingCase
{
    int oversamplingIndex;
    float amount;
};

class CrushStageSpacing : public ::testing::TestWithParam<SpacingCase> {};

// Captures fall 1/inc samples apart; at 1x that is about 14 samples at amount 100 and
// about 94 at amount 1. Higher oversampling indices lower the rate by the table, not
// by the factor.
TEST_P (CrushStageSpacing, CapturesAtTheIncrementForItsOversamplingIndex)
{
    const auto c = GetParam();
    constexpr int numSamples = 20000;

    vornix::CrushStage stage;
    prepareStage (stage, 1, c.amount, 1.0f, c.oversamplingIndex);

    auto buffer = risingInput (1, numSamples);
    run (stage, buffer);

    const auto increment = expectedIncrement (c.oversamplingIndex, c.amount);
    const auto captures = captureIndices (buffer, 0);

    // The k-th capture (1-based) is the first sample whose accumulated phase reaches k.
    ASSERT_FALSE (captures.empty());
    EXPECT_EQ (captures.front(), static_cast<int> (std::ceil (1.0 / increment)) - 1);
    EXPECT_NEAR (static_cast<double> (captures.size()), numSamples * increment, 1.0);

    for (size_t k = 1; k < captures.size(); ++k)
        EXPECT_NEAR (captures[k] - captures[k - 1], 1.0 / increment, 1.0) << "capture " << k;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, CrushStageSpacing,
    ::testing::Values (SpacingCase { 0, 100.0f }, SpacingCase { 0, 1.0f }, SpacingCase { 0, 1.0e-4f },
                       SpacingCase { 1, 100.0f }, SpacingCase { 2, 100.0f }, SpacingCase { 3, 100.0f },
                       SpacingCase { 3, 50.0f }, SpacingCase { 4, 100.0f }, SpacingCase { 4, 1.0f }));

// The capture phase and held values belong to the stage: cutting the same audio into
// other blocks changes nothing. Left and right capture on the same samples. Only the
// first block after a reset starts from a held value of 0.
TEST (CrushStage, OutputDoesNotDependOnBlockSize)
{
    constexpr int numSamples = 3000;
    const auto input = risingInput (2, numSamples);

    vornix::CrushStage whole;
    prepareStage (whole, 2, 1.0e-4f, 1.0f);
    auto reference (input);
    run (whole, reference);

    // Just above amount 0 the first capture falls on sample 95.
    for (int i = 0; i < 95; ++i)
        ASSERT_EQ (reference.getSample (0, i), 0.0f) << i;

    EXPECT_NE (reference.getSample (0, 95), 0.0f);
    EXPECT_EQ (captureIndices (reference, 0), captureIndices (reference, 1));

    vornix::CrushStage pieces;
    prepareStage (pieces, 2, 1.0e-4f, 1.0f);
    auto chopped (input);

    int start = 0;
    for (int blockSize = 1; start < numSamples; blockSize = blockSize * 3 % 257 + 1)
    {
        const auto length = std::min (blockSize, numSamples - start);
        juce::dsp::AudioBlock<float> block (chopped);
        auto sub = block.getSubBlock (static_cast<size_t> (start), static_cast<size_t> (length));
        juce::dsp::ProcessContextReplacing<float> context (sub);
        pieces.process (context);
        start += length;
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            ASSERT_EQ (chopped.getSample (ch, i), reference.getSample (ch, i)) << "channel " << ch << " sample " << i;

    // reset: phase 0 and held 0 again.
    pieces.reset();
    auto again (input);
    run (pieces, again);

    for (int i = 0; i < 95; ++i)
        ASSERT_EQ (again.getSample (0, i), 0.0f) << i;
}

TEST (CrushStage, LocalMixBlendsInputWithHeldValue)
{
    struct Case
    {
        float mix;
        float onGain;
    };

    for (const auto c : { Case { 0.0f, 1.0f }, Case { 0.0f, 0.5f }, Case { 0.4f, 1.0f }, Case { 1.0f, 0.0f } })
    {
        vornix::CrushStage stage;
        prepareStage (stage, 1, 0.0f, c.mix);
        stage.setOnGain (c.onGain);

        juce::AudioBuffer<float> buffer (1, 3);
        const float inputs[] = { 0.25f, -0.5f, 0.75f };
        for (int i = 0; i < 3; ++i)
            buffer.setSample (0, i, inputs[i]);

        run (stage, buffer);

        // Amount 0 holds each sample as it comes, so wet and dry are the same value.
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ (buffer.getSample (0, i), ((1.0f - c.mix) * inputs[i] + c.mix * inputs[i]) * c.onGain);
    }
}

template <>
struct vornix::test::BypassCase<vornix::CrushStage>
{
    static void prepare (vornix::CrushStage& stage)
    {
        prepareStage (stage, 1, 100.0f, 1.0f);
        stage.setAmount (0.0f); // ramps over 6000 steps
    }

    static juce::AudioBuffer<float> input() { return risingInput (1, 6000); }

    // The ramp is over, so amount 0 now captures every sample.
    static void expectRampMoved (vornix::CrushStage& stage)
    {
        juce::AudioBuffer<float> next (1, 2);
        next.setSample (0, 0, 0.125f);
        next.setSample (0, 1, 0.375f);
        run (stage, next);
        EXPECT_EQ (next.getSample (0, 0), 0.125f);
        EXPECT_EQ (next.getSample (0, 1), 0.375f);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P (CrushStage, StageBypass, vornix::CrushStage);
