#pragma once

#include "analysis/ScopeCapture.h"
#include "gui/PolledView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>

class QuorAudioPluginProcessor;

// The scope: the rings of the first two output channels as two traces, drawn as
// stored (a sweep, not rotated to the write position), brighter as the input
// gets louder. Redrawn only when the rings or the brightness change.
class TimeView : public PolledView, private juce::Slider::Listener
{
public:
    TimeView (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
    ~TimeView() override;

    void paint (juce::Graphics&) override;

    // The trace of one ring: +1 at the top edge, -1 at the bottom; NaN drawn as 0.
    // The first point is not clamped, the others are limited to [-1, 1].
    static juce::Path tracePath (const std::function<float (int)>& point, int numPoints, float width, float height);

private:
    static constexpr int numTraces = 2;

    struct Content
    {
        std::array<std::array<float, vornix::ScopeCapture::ringSize>, numTraces> points {};
        float brightness = 0.0f;
    };

    void sliderValueChanged (juce::Slider*) override;
    bool readLatest() override;
    void showLatest() override;

    QuorAudioPluginProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    Content latest, shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeView)
};
