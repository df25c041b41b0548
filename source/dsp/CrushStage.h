#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace vornix
{

/** Sample-and-hold rate reducer. A phase accumulator decides when the input is
    captured; the captured value (quantised to a 32-bit grid and scaled by the
    local mix) is held until the next capture.

    The capture phase, increment and held values belong to the object and carry
    over from one process() call to the next, so the output does not depend on
    how the host splits the audio into blocks.
*/
class CrushStage
{
public:
    CrushStage();

    void prepare (const juce::dsp::ProcessSpec& setup);
    void reset();
    void process (const juce::dsp::ProcessContextReplacing<float>& context);

    void setAmount (float newAmount) noexcept { amount.setTargetValue (newAmount); }
    void setLocalMix (float newMix) noexcept { localMix = newMix; }
    void setOnGain (float newGain) noexcept { onGain = newGain; }

    /** Oversampling index 0 to 4; picks the range of capture rates. */
    void setOversamplingIndex (int newIndex) noexcept { oversamplingIndex = newIndex; }

    float getAmountTarget() const noexcept { return amount.getTargetValue(); }
    float getOnGainTarget() const noexcept { return onGain; }

private:
    static constexpr int numRanges = 5;

    void resetAmountRamp();
    void clearCaptureState() noexcept;
    void updateIncrement (float amountValue) noexcept;

    template <size_t numChannels>
    void crush (float* const* channels, size_t numSamples) noexcept;
    template <size_t numChannels>
    void crushSteady (float* const* channels, size_t numSamples) noexcept;
    // Moves the phase on frame by frame until a frame captures (the phase then at or
    // above 1) or maxFrames have passed; returns the frames before the capturing one.
    size_t framesBeforeCapture (float& position, size_t maxFrames) const noexcept;

    juce::SmoothedValue<float> amount { 1.0f };
    // Mix and on-gain have no ramp.
    float localMix = 1.0f;
    float onGain = 0.0f;

    int oversamplingIndex = 0;
    double sampleRate = 0.0;

    float phase = 0.0f;
    double increment = 1.0;
    std::array<float, 2> held {};

    // Amount and index the increment was last computed for.
    float incrementAmount = 0.0f;
    int incrementIndex = 0;

    // Base-10 logarithms of the lowest and highest exponent per oversampling index.
    std::array<float, numRanges> logLow {};
    std::array<float, numRanges> logHigh {};
};

} // namespace vornix
