#pragma once

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// What the stage tests share: running a block as the chain does, a few input
// buffers, and the typed suites for what every stage has in common. Each stage's
// test file specialises the case structs below and instantiates the suites that
// apply to its stage.
namespace vornix::test
{

template <typename Stage>
void run (Stage& stage, juce::AudioBuffer<float>& buffer, bool bypassed = false)
{
    juce::dsp::AudioBlock<float> block (buffer);
    juce::dsp::ProcessContextReplacing<float> context (block);
    context.isBypassed = bypassed;
    stage.process (context);
}

inline juce::AudioBuffer<float> constant (int numChannels, int numSamples, float value)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, value);

    return buffer;
}

inline void expectSameSamples (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels());
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());

    for (int ch = 0; ch < actual.getNumChannels(); ++ch)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << " sample " << i;
}

// Runs one sample of `input` and checks what comes out.
template <typename Stage>
void expectNextSample (Stage& stage, float input, double expected, double tolerance)
{
    auto next = constant (1, 1, input);
    run (stage, next);
    EXPECT_NEAR (next.getSample (0, 0), expected, tolerance);
}

// A stage's bypass case: prepare (Stage&) sets a ramp moving, input() is the block
// run bypassed, expectRampMoved (Stage&) runs on and checks the ramp advanced by
// the bypassed block's length.
template <typename Stage>
struct BypassCase;

template <typename Stage>
class StageBypass : public ::testing::Test
{
};

TYPED_TEST_SUITE_P (StageBypass);

// A bypassed block leaves the audio alone and moves the stage's ramps by its length.
TYPED_TEST_P (StageBypass, BypassedBlockWritesNothingAndAdvancesTheRamps)
{
    using Case = BypassCase<TypeParam>;
    TypeParam stage;
    Case::prepare (stage);

    auto buffer = Case::input();
    const auto input (buffer);
    run (stage, buffer, true);
    expectSameSamples (buffer, input);

    Case::expectRampMoved (stage);
}

REGISTER_TYPED_TEST_SUITE_P (StageBypass, BypassedBlockWritesNothingAndAdvancesTheRamps);

// A stage's non-finite case: prepare (Stage&), and a steady level that the stage
// passes unchanged once settled; numSamples long, with a NaN at nanIndex.
template <typename Stage>
struct NonFiniteCase;

template <typename Stage>
class StageNonFiniteInput : public ::testing::Test
{
};

TYPED_TEST_SUITE_P (StageNonFiniteInput);

// A NaN in one block must not live on in the stage's state: the next block of the
// steady level comes through unchanged.
TYPED_TEST_P (StageNonFiniteInput, RecoversFromANonFiniteInputAtTheNextBlock)
{
    using Case = NonFiniteCase<TypeParam>;
    TypeParam stage;
    Case::prepare (stage);

    auto buffer = constant (1, Case::numSamples, Case::level);
    buffer.setSample (0, Case::nanIndex, std::numeric_limits<float>::quiet_NaN());
    run (stage, buffer);

    auto next = constant (1, Case::numSamples, Case::level);
    run (stage, next);
    expectSameSamples (next, constant (1, Case::numSamples, Case::level));
}

REGISTER_TYPED_TEST_SUITE_P (StageNonFiniteInput, RecoversFromANonFiniteInputAtTheNextBlock);

} // namespace vornix::test
