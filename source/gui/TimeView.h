#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class QuorAudioPluginProcessor;

// The scope: the rings of the first two output channels as two traces, drawn as
// stored (a sweep, not rotated to the write position), brighter as the input
// gets louder. Repaints every 20 ms. A slider only in name, like SpectralView.
class TimeView : public juce::Slider, private juce::Slider::Listener, public juce::Timer
{
public:
    static constexpr int repaintIntervalMs = 20;

    TimeView (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
    ~TimeView() override;

    void paint (juce::Graphics&) override;

    // The trace of one ring: +1 at the top edge, -1 at the bottom; NaN drawn as 0.
    // The first point is not clamped, the others are limited to [-1, 1].
    static juce::Path tracePath (const std::function<float (int)>& point, int numPoints, float width, float height);

private:
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback() override;

    QuorAudioPluginProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeView)
};
