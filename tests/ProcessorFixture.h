#pragma once

#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

// A prepared processor and helpers to set parameters and run blocks, as a host would.
namespace vornix::test
{

inline void setRaw (juce::AudioProcessor& processor, const juce::String& id, float value)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->getParameterID() == id)
        {
            ranged->setValueNotifyingHost (ranged->convertTo0to1 (value));
            return;
        }

    ADD_FAILURE() << "no parameter " << id;
}

inline float getRaw (QuorAudioPluginProcessor& processor, const juce::String& id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

inline void fillSine (juce::AudioBuffer<float>& buffer, double frequency, double sampleRate, float level, juce::int64 start = 0)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (double) (start + i) / sampleRate));
}

inline bool prepareLayout (QuorAudioPluginProcessor& processor, const juce::AudioChannelSet& set, double sampleRate, int blockSize)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    if (! processor.setBusesLayout (layout))
        return false;

    processor.prepareToPlay (sampleRate, blockSize);
    return true;
}

// A play head standing still at one position with one time signature.
class FixedPlayHead : public juce::AudioPlayHead
{
public:
    FixedPlayHead (double bpmToUse, int numerator, int denominator, double ppq)
        : bpm (bpmToUse), signature { numerator, denominator }, ppqPosition (ppq)
    {
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (signature);
        info.setPpqPosition (ppqPosition);
        return info;
    }

    double bpm;
    juce::AudioPlayHead::TimeSignature signature;
    double ppqPosition;
};

} // namespace vornix::test
