#pragma once

#include "gui/CompareView.h"
#include "gui/ControlPanel.h"
#include "gui/InfoDialog.h"
#include "gui/ToolBarView.h"
#include "gui/VornixView.h"

// The editor's root content: title and logo, tool bar, views, the control grid
// and the info dialog, which the invisible button over the title opens.
class MainComponent : public juce::Component, private juce::Button::Listener
{
public:
    MainComponent (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
    ~MainComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    QuorAudioPluginProcessor& processor;
    juce::AudioProcessorValueTreeState& state;

    InfoDialog infoDialog;
    std::unique_ptr<ToolBarView> toolBar;
    std::unique_ptr<juce::ImageButton> logoButton;
    std::unique_ptr<ControlPanel> controlPanel;
    std::unique_ptr<VornixView> views;
    std::unique_ptr<juce::Label> title;
    std::unique_ptr<juce::ImageButton> infoButton;
    std::unique_ptr<CompareView> compareView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
