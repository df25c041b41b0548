#pragma once

#include "gui/Panel.h"
#include "gui/SpectralView.h"
#include "gui/TimeView.h"

// The display row: the scope on the left, the spectrum on the right.
class VornixView : public Panel
{
public:
    VornixView (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    QuorAudioPluginProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    std::unique_ptr<TimeView> timeView;
    std::unique_ptr<SpectralView> spectralView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornixView)
};
