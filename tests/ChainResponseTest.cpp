// The chain's transfer function with the stages neutral, measured with white noise,
// across oversampling factors and sample rates.
#include "ProcessorFixture.h"
#include "TransferFunction.h"

using namespace vornix::test;

namespace
{
void makeNeutral (QuorAudioPluginProcessor& processor, int factorIndex, float fxAmount)
{
    for (const char* id : { "drive_on_parameter", "vornix_on_parameter", "crush_on_parameter", "delay_on_parameter", "low_pass_on_parameter" })
        setRaw (processor, id, 0.0f);
    setRaw (processor, "stereo_width_parameter", 1.0f);
    setRaw (processor, "oversampling_parameter", (float) factorIndex);
    setRaw (processor, "mix_parameter", fxAmount);
}

TransferFunction measureNeutral (int factorIndex, float fxAmount, double rate)
{
    QuorAudioPluginProcessor processor;
    makeNeutral (processor, factorIndex, fxAmount);
    processor.prepareToPlay (rate, 512);
    return TransferFunction::measure (processor, rate, 512);
}
} // namespace

TEST (ChainResponse, BassIsTheSameAtEveryFactor)
{
    // Wet only: the DC blocker and the high-pass, both at 5 Hz, leave 20 Hz and up untouched.
    for (int index = 0; index <= 4; ++index)
    {
        const auto response = measureNeutral (index, 100.0f, 48000.0);
        for (const double hz : { 20.0, 40.0, 100.0, 200.0 })
            EXPECT_NEAR (response.magnitudeDb (hz), 0.0, 0.2) << "factor " << (1 << index) << " at " << hz << " Hz";
    }
}

TEST (ChainResponse, BlendAtHalfNeverFallsBelowTheInPhaseSumOfItsShares)
{
    // At FX 50 both shares have the gain sin(pi / 4); a timing or phase difference
    // between them shows as notches below the sum of their magnitudes.
    const double shareGain = std::sin (juce::MathConstants<double>::pi / 4.0);
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (int index = 0; index <= 4; ++index)
        {
            const auto dry = measureNeutral (index, 0.0f, rate);
            const auto wet = measureNeutral (index, 100.0f, rate);
            const auto blend = measureNeutral (index, 50.0f, rate);
            double where = 0.0;
            const double worst = TransferFunction::worstShortfallDb (blend, dry, shareGain, wet, shareGain, 20.0, 18000.0, &where);
            ::testing::Test::RecordProperty ("worst_dB_" + std::to_string ((int) rate) + "_x" + std::to_string (1 << index),
                                             juce::String (worst, 2).toStdString() + " at " + juce::String (where, 0).toStdString());
            EXPECT_GT (worst, -1.0) << rate << " Hz, factor " << (1 << index) << ", at " << where << " Hz";
        }
}

TEST (ChainResponse, ReportedLatencyIsTheMeasuredDelayOfEveryFactor)
{
    // The group delay from 1 to 4 kHz, where the filters of the chain add nothing of their own.
    for (const double rate : { 44100.0, 96000.0 })
        for (int index = 0; index <= 4; ++index)
        {
            QuorAudioPluginProcessor processor;
            makeNeutral (processor, index, 100.0f);
            processor.prepareToPlay (rate, 512);
            const int reported = processor.getLatencySamples();
            const double measured = TransferFunction::measure (processor, rate, 512).groupDelaySamples (1000.0, 4000.0);
            ::testing::Test::RecordProperty ("latency_" + std::to_string ((int) rate) + "_x" + std::to_string (1 << index),
                                             juce::String (measured, 2).toStdString());
            // Whole samples: half a sample off at most, give or take the measurement's 0.02.
            EXPECT_NEAR (reported, measured, 0.52) << rate << " Hz, factor " << (1 << index);
            if (index == 0)
            {
                EXPECT_EQ (reported, 0);
            }
        }
}
