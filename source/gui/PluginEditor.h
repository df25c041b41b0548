#pragma once

#include "gui/MainComponent.h"
#include "gui/VornixLookAndFeel.h"

// The window the host shows: a fixed 858 × 565 frame around MainComponent.
class QuorAudioPluginEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int editorWidth = 858;
    static constexpr int editorHeight = 565;

    QuorAudioPluginEditor (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
    ~QuorAudioPluginEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    // Declared first so it outlives every component that draws with it.
    VornixLookAndFeel lookAndFeel;
    std::unique_ptr<MainComponent> mainComponent;
    // One tooltip window for all open editors of the process.
    juce::SharedResourcePointer<juce::TooltipWindow> tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorAudioPluginEditor)
};
