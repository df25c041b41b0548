#include "dsp/ResonantFilter.h"

#include "dsp/StageHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

using namespace vornix::test;

namespace
{
    using Type = vornix::ResonantFilter::FilterType;

    constexpr double pi = 3.14159265358979323846;

    // The coefficients follow the cutoff and resonance the smoothers reached in the
    // previous block, so one silent sample loads them before the state is cleared.
    void settle (vornix::ResonantFilter& filter, int numChannels)
    {
        filter.reset();
        juce::AudioBuffer<float> silence (numChannels, 1);
        silence.clear();
        run (filter, silence);
        filter.updateCoefficients();
        filter.reset();
    }

    void prepareFilter (vornix::ResonantFilter& filter, double baseRate, int numChannels, Type type,
                        float cutoff, float resonance, float mix = 1.0f)
    {
        filter.prepare ({ baseRate, 4096, static_cast<juce::uint32> (numChannels) });
        filter.setRampLength (0.125);
        filter.setType (type);
        filter.setResonance (resonance);
        filter.setCutoff (cutoff);
        filter.setMix (mix);
        filter.setOnGain (1.0f);
        settle (filter, numChannels);
    }

    // Amplitude of the steady-state response to a unit sine, measured over the second
    // half of the run (rounded to whole periods) by correlating with sine and cosine.
    double measureGain (vornix::ResonantFilter& filter, double runningRate, double frequency, int numSamples, int periodSamples)
    {
        juce::AudioBuffer<float> buffer (1, numSamples);

        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (0, i, static_cast<float> (std::sin (2.0 * pi * frequency * i / runningRate)));

        run (filter, buffer);

        const auto window = (numSamples / 2 / periodSamples) * periodSamples;
        double inPhase = 0.0, quadrature = 0.0;

        for (int i = numSamples - window; i < numSamples; ++i)
        {
            const auto phase = 2.0 * pi * frequency * i / runningRate;
            inPhase += buffer.getSample (0, i) * std::sin (phase);
            quadrature += buffer.getSample (0, i) * std::cos (phase);
        }

        return 2.0 / window * std::hypot (inPhase, quadrature);
    }

    // Trapezoidal integration maps the analog prototype onto the unit circle with the
    // warp tan(pi f / fs), matched at the cutoff.
    double expectedGain (Type type, double cutoff, double baseRate, double frequency, double runningRate, double q)
    {
        const auto omega = std::tan (pi * frequency / runningRate) / std::tan (pi * cutoff / baseRate);
        const auto denominator = std::abs (std::complex<double> (1.0 - omega * omega, omega / q));

        switch (type)
        {
            case Type::highPass: return omega * omega / denominator;
            case Type::bandPass: return omega / denominator;
            case Type::lowPass: break;
        }

        return 1.0 / denominator;
    }
}

struct MagnitudeCase
{
    Type type;
    double baseRate;
    int factor;
    float cutoff;
    float resonance;
    double frequency;
};

class ResonantFilterMagnitude : public ::testing::TestWithParam<MagnitudeCase> {};

TEST_P (ResonantFilterMagnitude, MatchesTheWarpedAnalogPrototype)
{
    const auto c = GetParam();
    const auto runningRate = c.baseRate * c.factor;

    vornix::ResonantFilter filter;
    prepareFilter (filter, c.baseRate, 1, c.type, c.cutoff, c.resonance);

    const auto period = static_cast<int> (std::lround (runningRate / c.frequency));
    const auto measured = measureGain (filter, runningRate, c.frequency, static_cast<int> (runningRate * 0.1), period);

    EXPECT_NEAR (measured, expectedGain (c.type, c.cutoff, c.baseRate, c.frequency, runningRate, c.resonance),
                 2.0e-3 * measured + 1.0e-5);
}

// A cutoff of 250 at the base rate, run at 4x, has its corner at 1000 Hz of the running
// rate, where low-, high- and band-pass all reach the quality factor. The DC blocker
// (cutoff 5, not divided) sits at 80 Hz at 16x.
INSTANTIATE_TEST_SUITE_P (
    Responses, ResonantFilterMagnitude,
    ::testing::Values (MagnitudeCase { Type::highPass, 48000.0, 4, 250.0f, 0.707f, 1000.0 },
                       MagnitudeCase { Type::highPass, 48000.0, 4, 250.0f, 0.707f, 500.0 },
                       MagnitudeCase { Type::highPass, 48000.0, 4, 250.0f, 0.707f, 2000.0 },
                       MagnitudeCase { Type::lowPass, 48000.0, 4, 250.0f, 0.707f, 1000.0 },
                       MagnitudeCase { Type::lowPass, 48000.0, 4, 250.0f, 0.707f, 2000.0 },
                       MagnitudeCase { Type::lowPass, 48000.0, 4, 250.0f, 4.0f, 1000.0 },
                       MagnitudeCase { Type::lowPass, 48000.0, 4, 250.0f, 4.0f, 500.0 },
                       MagnitudeCase { Type::bandPass, 48000.0, 4, 250.0f, 4.0f, 1000.0 },
                       MagnitudeCase { Type::highPass, 48000.0, 16, 5.0f, 0.707f, 80.0 }));

// Cutoffs at or above half the base rate are limited to 0.49 of the base rate, where
// tan() is still on its first branch; unlimited, 20 kHz at 32 kHz diverges and
// 10 x fs folds back to a cutoff near 0.
TEST (ResonantFilter, CutoffAtOrAboveHalfTheBaseRateStaysStableAtTheLimit)
{
    constexpr double rate = 32000.0;

    for (const auto cutoff : { 16000.0f, 20000.0f, 320000.0f, std::numeric_limits<float>::infinity() })
    {
        for (const auto type : { Type::lowPass, Type::highPass })
        {
            SCOPED_TRACE (cutoff);
            vornix::ResonantFilter filter;
            prepareFilter (filter, rate, 1, type, cutoff, 0.707f);

            // 12 kHz: three cycles every eight samples.
            const auto measured = measureGain (filter, rate, 12000.0, 32000, 8);

            EXPECT_TRUE (std::isfinite (measured));
            EXPECT_NEAR (measured, expectedGain (type, 0.49 * rate, rate, 12000.0, rate, 0.707), 2.0e-4);
        }
    }
}

TEST (ResonantFilter, LocalMixBlendsDryTimesOnGainWithTheResponseToTheScaledInput)
{
    // Mix 0 leaves only the dry share, scaled by the on-gain.
    {
        vornix::ResonantFilter filter;
        filter.prepare ({ 48000.0, 64, 2 });
        filter.setRampLength (0.125);
        filter.setType (Type::lowPass);
        filter.setResonance (4.0f);
        filter.setCutoff (3000.0f);
        filter.setMix (0.0f);
        filter.setOnGain (0.5f);
        settle (filter, 2);

        juce::AudioBuffer<float> buffer (2, 64);
        for (int i = 0; i < 64; ++i)
        {
            buffer.setSample (0, i, std::sin (0.3f * i));
            buffer.setSample (1, i, 0.8f - 0.01f * i);
        }

        juce::AudioBuffer<float> input (buffer);
        run (filter, buffer);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                EXPECT_FLOAT_EQ (buffer.getSample (ch, i), 0.5f * input.getSample (ch, i));
    }

    // Mix 0.25 on an impulse: 0.75 of the impulse plus a quarter of the impulse
    // response, whose first sample is h (the high-pass sees the input at once).
    {
        vornix::ResonantFilter filter;
        prepareFilter (filter, 48000.0, 1, Type::highPass, 1000.0f, 0.707f, 0.25f);

        juce::AudioBuffer<float> buffer (1, 1);
        buffer.setSample (0, 0, 1.0f);
        run (filter, buffer);

        const auto g = std::tan (pi * 1000.0 / 48000.0);
        const auto h = 1.0 / (1.0 + g / 0.707 + g * g);
        EXPECT_NEAR (buffer.getSample (0, 0), 0.75 + 0.25 * h, 1.0e-6);
    }
}

TEST (ResonantFilter, SmoothersStepOncePerSampleAndTheMixTwice)
{
    constexpr double rate = 48000.0;
    constexpr int rampSteps = 6000; // floor (0.125 s * 48 kHz)

    // A low-pass at 0.1 Hz is nearly silent over a short block, so the output shows the
    // dry weight (1 - m1), with m1 the first of the two mix reads of each sample.
    {
        vornix::ResonantFilter filter;
        prepareFilter (filter, rate, 1, Type::lowPass, 0.1f, 0.707f, 0.0f);
        filter.setMix (1.0f);

        juce::AudioBuffer<float> buffer (1, 100);
        for (int i = 0; i < 100; ++i)
            buffer.setSample (0, i, 1.0f);

        run (filter, buffer);

        for (int n = 0; n < 100; ++n)
            EXPECT_NEAR (buffer.getSample (0, n), 1.0 - (2.0 * n + 1.0) / rampSteps, 1.0e-5) << n;
    }

    // Cutoff: one step per channel sample, channel 1 continuing where channel 0 left
    // off, one more for getCutoff; a bypassed block skips its length.
    {
        vornix::ResonantFilter filter;
        prepareFilter (filter, rate, 2, Type::lowPass, 100.0f, 0.707f);
        filter.setCutoff (1000.0f);

        juce::AudioBuffer<float> buffer (2, 10);
        buffer.clear();
        run (filter, buffer);
        EXPECT_NEAR (filter.getCutoff(), 100.0 + 900.0 * 21.0 / rampSteps, 1.0e-3);

        buffer.setSample (0, 3, 0.7f);
        run (filter, buffer, true);
        EXPECT_EQ (buffer.getSample (0, 3), 0.7f);
        EXPECT_NEAR (filter.getCutoff(), 100.0 + 900.0 * 32.0 / rampSteps, 1.0e-3);
    }
}

TEST (ResonantFilter, CoefficientsMoveOnlyWhenRecomputed)
{
    // Setting a new cutoff recomputes from the cutoff last taken from the smoother, so a
    // block right after a jump still filters at the old corner.
    vornix::ResonantFilter filter;
    filter.prepare ({ 48000.0, 4096, 1 });
    filter.setType (Type::lowPass);
    filter.setResonance (0.707f);
    filter.setCutoff (100.0f);
    filter.setMix (1.0f);
    filter.setOnGain (1.0f);
    settle (filter, 1);

    filter.setCutoff (10000.0f); // no ramp: the target is reached at the next read
    EXPECT_NEAR (measureGain (filter, 48000.0, 1000.0, 4800, 48), expectedGain (Type::lowPass, 100.0, 48000.0, 1000.0, 48000.0, 0.707), 2.0e-3);

    filter.updateCoefficients();
    filter.reset();
    EXPECT_NEAR (measureGain (filter, 48000.0, 1000.0, 4800, 48), expectedGain (Type::lowPass, 10000.0, 48000.0, 1000.0, 48000.0, 0.707), 2.0e-3);
}

TEST (ResonantFilter, RejectsInvalidCutoffAndResonance)
{
    vornix::ResonantFilter filter;
    filter.prepare ({ 48000.0, 64, 1 });
    filter.setCutoff (440.0f);

    for (const auto cutoff : { 0.0f, 0.05f, -10.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        filter.setCutoff (cutoff);
        EXPECT_EQ (filter.getCutoffTarget(), 440.0f) << cutoff;
    }

    filter.setCutoff (0.1f);
    EXPECT_EQ (filter.getCutoffTarget(), 0.1f);

    filter.setResonance (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (filter.getResonanceTarget(), 0.1f);
}

// Silence after the NaN must come out as silence: the integrators start afresh.
template <>
struct vornix::test::NonFiniteCase<vornix::ResonantFilter>
{
    static void prepare (vornix::ResonantFilter& filter) { prepareFilter (filter, 48000.0, 1, Type::lowPass, 1000.0f, 0.707f); }

    static constexpr int numSamples = 32;
    static constexpr int nanIndex = 5;
    static constexpr float level = 0.0f;
};

INSTANTIATE_TYPED_TEST_SUITE_P (ResonantFilter, StageNonFiniteInput, vornix::ResonantFilter);
