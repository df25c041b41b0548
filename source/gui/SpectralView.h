#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class QuorAudioPluginProcessor;

// The output spectrum as a line graded from orange (low) to blue (high), brighter
// as the input gets louder. Every 20 ms it has the analyser turn a waiting frame
// into points and repaints.
// It is a slider only in name: its value is unused and its drawing replaced.
class SpectralView : public juce::Slider, private juce::Slider::Listener, public juce::Timer
{
public:
    static constexpr int numPoints = 512;
    static constexpr int repaintIntervalMs = 20;

    SpectralView (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
    ~SpectralView() override;

    void paint (juce::Graphics&) override;

    // The colour of the segment ending at point i (1 … 511) at a brightness.
    static juce::Colour segmentColour (int i, float brightness);

private:
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback() override;

    QuorAudioPluginProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    std::array<float, numPoints> ownData {};
    const float* data = ownData.data();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectralView)
};
