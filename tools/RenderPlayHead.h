#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vornix
{

// A transport that starts at 0 and runs for the whole render: what the synced
// LFOs read when a render is given a tempo or a time signature.
class RenderPlayHead : public juce::AudioPlayHead
{
public:
    RenderPlayHead (double sampleRateToUse, double bpmToUse, juce::AudioPlayHead::TimeSignature signatureToUse);

    void setSamplePosition (juce::int64 position) noexcept { samplePosition = position; }

    juce::Optional<PositionInfo> getPosition() const override;

private:
    double sampleRate;
    double bpm;
    juce::AudioPlayHead::TimeSignature signature;
    juce::int64 samplePosition = 0;
};

} // namespace vornix
