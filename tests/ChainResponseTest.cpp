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
