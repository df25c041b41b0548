#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The narrow vertical strip at the right of an LFO column that sets its stage's
// local dry/wet mix, the parameter with the given ID.
class LocalMixComponent : public juce::Component
{
public:
    LocalMixComponent (const char* parameterId, juce::AudioProcessorValueTreeState&);
    ~LocalMixComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& state;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    std::unique_ptr<juce::Slider> slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalMixComponent)
};
