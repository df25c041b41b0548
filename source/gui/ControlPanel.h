#pragma once

#include "gui/LFOComponent.h"
#include "gui/LocalMixComponent.h"
#include "gui/Panel.h"
#include "gui/StagePanels.h"

#include <array>

// The grid under the views: seven stage panels on top, each stage's LFO under
// it with its local-mix strip on the right, the chevron dividers between the
// columns, and the Drive/Vornix link button, which it mirrors into the processor.
class ControlPanel : public Panel,
                     private juce::AudioProcessorValueTreeState::Listener,
                     private juce::Button::Listener
{
public:
    ControlPanel (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
    ~ControlPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    // Any thread: stores a plain int in the processor.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void buttonClicked (juce::Button*) override;

    void buildDividers();

    QuorAudioPluginProcessor& processor;
    juce::AudioProcessorValueTreeState& state;

    std::unique_ptr<LFOComponent> fxLfo, filterLfo, crushLfo, vornixLfo, distortionLfo;
    std::unique_ptr<FXPanel> fxPanel;
    std::unique_ptr<FilterPanel> filterPanel;
    std::unique_ptr<CrushPanel> crushPanel;
    std::unique_ptr<VornixPanel> vornixPanel;
    std::unique_ptr<DistortionPanel> distortionPanel;
    std::unique_ptr<HighPassResPanel> highPassPanel;
    std::unique_ptr<LFOComponent> hpLfo;
    std::unique_ptr<LocalMixComponent> localMix0, localMix1, localMix2, localMix3, localMix5;
    std::unique_ptr<juce::ImageButton> linkButton;
    std::unique_ptr<LFOComponent> delayLfo;
    std::unique_ptr<DelayPanel> delayPanel;
    std::unique_ptr<LocalMixComponent> localMix4;

    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> linkAttachment;

    std::array<juce::Path, 12> dividers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPanel)
};
