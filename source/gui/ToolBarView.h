#pragma once

#include "gui/Panel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class QuorAudioPluginProcessor;

// The strip under the title for the preset browser, the oversampling choice, the
// output volume and the stereo spread. For now it only holds its place in the
// layout and paints the panel background; its controls are yet to be built.
class ToolBarView : public Panel
{
public:
    ToolBarView (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);

private:
    QuorAudioPluginProcessor& processor;
    juce::AudioProcessorValueTreeState& state;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolBarView)
};
