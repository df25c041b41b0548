#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace vornix
{

/** Feedback delay, one line per channel, read with third-order Lagrange
    interpolation. Delay time, feedback and local mix glide along linear ramps,
    so a delay-time change bends the pitch of the delayed signal.

    Owns two lines of 32 s at 1,536,000 Hz each, allocated at the first prepare()
    (never on the audio thread, never in the constructor) and kept, so that no
    later sample-rate or oversampling change allocates. The allocation is zeroed
    by the system and costs no memory until touched; prepare() commits the part
    that the current rate uses. The lines are never cleared, so an old tail can
    come back after a reset. When the system refuses the memory, the stage has no
    lines and passes audio through unchanged; the next prepare() asks again.
*/
class DelayStage
{
public:
    /** Samples per line. */
    static constexpr int capacity = 49'152'000;

    DelayStage() = default;

    void prepare (const juce::dsp::ProcessSpec& setup);
    void reset();
    void process (const juce::dsp::ProcessContextReplacing<float>& context);

    /** Delay time in seconds multiplied by the oversampling factor. A non-finite
        value is ignored and the last valid one kept. */
    void setDelayTime (float secondsTimesFactor) noexcept;

    /** Glide length of delay time, feedback and mix, in seconds at the base rate.
        Makes the three smoothers jump to their targets. */
    void setRampLength (double seconds) noexcept;
    double getRampLength() const noexcept { return rampLengthSeconds; }

    void setFeedback (float newFeedback) noexcept;
    void setLocalMix (float newMix) noexcept { localMix.setTargetValue (newMix); }
    void setOnGain (float newGain) noexcept { onGain = newGain; }

    float getDelayTimeTarget() const noexcept { return delayTime.getTargetValue(); }
    float getFeedbackTarget() const noexcept { return feedback.getTargetValue(); }
    float getOnGainTarget() const noexcept { return onGain; }

    /** Samples of each line in use at the prepared rate; 0 without lines. */
    int getUsedLength() const noexcept { return length; }

    /** False when the last prepare() could not have the lines: audio passes through. */
    bool hasLines() const noexcept { return bufferLeft != nullptr && bufferRight != nullptr; }

private:
    struct FreeDeleter
    {
        void operator() (float* p) const noexcept { std::free (p); }
    };

    using Line = std::unique_ptr<float[], FreeDeleter>;

    static Line allocateLine() noexcept;
    void allocateLines() noexcept;
    void commitUsedLength() noexcept;
    double wrapDelay (double samples) const noexcept;
    float writeAndRead (float* line, int& writePosition, double& readPosition, float input) noexcept;

    void processGliding (float* left, float* right, size_t numSamples) noexcept;
    // A steady run whose reads and writes do not overlap, in chunks of this many samples.
    static constexpr size_t apartChunk = 256;
    template <typename Output>
    static void runApart (const float* taps, float* written, float* block, size_t count, float fraction, float gain,
                          const Output& output, float& repeat) noexcept;
    void processSteady (float* line, int& writePosition, double& readPosition, float& feedbackState,
                        float* samples, size_t numSamples) noexcept;

    float feedbackLeft = 0.0f;
    float feedbackRight = 0.0f;

    // Positions and delay are kept in double: in float, the fractional part of a
    // read position a million samples into the line is only good to 1/8 sample,
    // and a write position past 2^24 can no longer advance.
    double delaySamples = 0.0;
    double readLeft = 0.0;
    int writeLeft = 0;
    double readRight = 0.0;
    int writeRight = 0;

    int length = 0;

    Line bufferLeft;
    Line bufferRight;

    juce::SmoothedValue<float> delayTime;
    juce::SmoothedValue<float> feedback;
    juce::SmoothedValue<float> localMix;
    // The on-gain has no ramp.
    float onGain = 1.0f;

    double sampleRate = 0.0;
    double rampLengthSeconds = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayStage)
};

} // namespace vornix
