/*
 * Reports a transport that is always playing, at a fixed tempo and time signature, positioned
 * wherever the renderer last set it.
 */
#include "RenderPlayHead.h"

namespace vornix
{

RenderPlayHead::RenderPlayHead (double sampleRateToUse, double bpmToUse, juce::AudioPlayHead::TimeSignature signatureToUse)
    : sampleRate (sampleRateToUse), bpm (bpmToUse), signature (signatureToUse)
{
}

juce::Optional<juce::AudioPlayHead::PositionInfo> RenderPlayHead::getPosition() const
{
    PositionInfo info;
    const double seconds = (double) samplePosition / sampleRate;
    info.setBpm (bpm);
    info.setTimeSignature (signature);
    info.setTimeInSamples (samplePosition);
    info.setTimeInSeconds (seconds);
    // Quarter notes are derived from seconds: at 120 BPM, 3 s gives 3 × 120 / 60 = 6.0.
    info.setPpqPosition (seconds * bpm / 60.0);
    info.setIsPlaying (true);
    return info;
}

} // namespace vornix
