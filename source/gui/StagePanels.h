#pragma once

#include "gui/ButtonStateRelay.h"
#include "gui/LinkedStagePanel.h"
#include "gui/StagePanel.h"

// The seven panels of the top row, left to right in chain order. Each is its
// table of controls; the drive and wave-reflection panels add the link, the FX
// panel the envelope follower switch.

class HighPassResPanel : public StagePanel
{
public:
    HighPassResPanel (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
};

class DistortionPanel : public LinkedStagePanel
{
public:
    DistortionPanel (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
};

class VornixPanel : public LinkedStagePanel
{
public:
    VornixPanel (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
};

class CrushPanel : public StagePanel
{
public:
    CrushPanel (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
};

class DelayPanel : public StagePanel
{
public:
    DelayPanel (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
};

class FilterPanel : public StagePanel
{
public:
    FilterPanel (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
};

// The global effect amount. Its envelope button is the "Envelope Follower"
// parameter, which hands the amount over to the envelope follower; while it is on,
// however it was set (click, preset, automation), the FX knob is greyed out.
class FXPanel : public StagePanel, private juce::AudioProcessorValueTreeState::Listener
{
public:
    FXPanel (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
    ~FXPanel() override;

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    juce::Button& envelopeButton;
    juce::Slider& mixSlider;
    ButtonStateRelay relay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXPanel)
};
