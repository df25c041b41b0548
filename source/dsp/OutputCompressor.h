#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace vornix
{

/** Fixed peak compressor at the end of the chain.

    The detector listens to the positive half of the compressor's own previous
    output (a feedback design), with one envelope state per channel but a single
    last-output sample shared by all channels. Owns the per-channel envelopes.
*/
class OutputCompressor
{
public:
    OutputCompressor();

    /** Sizes the detector for the channel count at the base rate and applies the
        fixed settings: threshold -1 dB, ratio 2, attack 150 ms, release 250 ms. */
    void prepare (const juce::dsp::ProcessSpec& setup);
    void reset();
    void process (const juce::dsp::ProcessContextReplacing<float>& context);

private:
    void setThreshold (float decibels);
    void setAttack (float milliseconds);
    void setRelease (float milliseconds);
    void updateThreshold();
    void updateTimeConstants();

    float threshold = 1.0f;

    std::vector<float> envelope;
    double detectorSampleRate = 44100.0;
    double detectorExponent = -juce::MathConstants<double>::twoPi * 1000.0 / 44100.0;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;

    float lastOutput = 0.0f;

    float thresholdDecibels = 0.0f;
    float attackMs = 1.0f;
    float releaseMs = 100.0f;

    // Fixed at 1 from prepare() on; before it the compressor leaves audio alone.
    float localMix = 0.0f;
    float onGain = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputCompressor)
};

} // namespace vornix
