#pragma once

#include "gui/PolledView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class QuorAudioPluginProcessor;

// The output spectrum as a line graded from orange (low) to blue (high), brighter
// as the input gets louder. Its polls have the analyser turn a waiting frame into
// points; it is redrawn only when the points or the brightness change.
class SpectralView : public PolledView, private juce::Slider::Listener
{
public:
    static constexpr int numPoints = 512;

    SpectralView (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
    ~SpectralView() override;

    void paint (juce::Graphics&) override;

    // The colour of the segment ending at point i (1 … 511) at a brightness.
    static juce::Colour segmentColour (int i, float brightness);

private:
    struct Content
    {
        std::array<float, numPoints> points {};
        float brightness = 0.0f;
    };

    void sliderValueChanged (juce::Slider*) override;
    bool readLatest() override;
    void showLatest() override;

    QuorAudioPluginProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    Content latest, shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectralView)
};
