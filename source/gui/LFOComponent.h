#pragma once

#include "gui/ButtonStateRelay.h"
#include "gui/Panel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class QuorAudioPluginProcessor;

// The controls of one LFO: on switch, free or synced rate knob (one shows at a
// time), amount bar, three waveform buttons, sync and phase-reset buttons and an
// activity light. The index picks the LFO's parameters and processor data.
class LFOComponent : public Panel,
                     private juce::AudioProcessorValueTreeState::Listener,
                     public juce::Timer,
                     private juce::Button::Listener
{
public:
    static constexpr int tickIntervalMs = 50;

    LFOComponent (int index, QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
    ~LFOComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Stores a waveform choice (0 sine, 1 square, 2 saw) and writes it to the type parameter.
    void setWaveform (int type);

private:
    enum RelaySlot
    {
        switchSlot,
        syncSlot,
        typeSlot,
        resetSlot,
        numRelaySlots
    };

    // Any thread: button changes go through the relay; the reset request is itself thread-safe.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback() override;
    void buttonClicked (juce::Button*) override;

    // Message thread: what parameterChanged asks of the buttons.
    void applyButtonState (int slot, int value);

    void setUpWaveformButton (juce::ImageButton&, const juce::Image& unlit, const juce::Image& lit, juce::Colour normalOverlay);

    int index;
    juce::String rateId, subId, amountId, switchId, syncId, resetId, typeId;
    QuorAudioPluginProcessor& processor;
    juce::AudioProcessorValueTreeState& state;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    std::unique_ptr<SliderAttachment> rateAttachment, subAttachment, amountAttachment;
    std::unique_ptr<ButtonAttachment> syncAttachment, switchAttachment, resetAttachment;

    std::unique_ptr<juce::Slider> subSlider;
    std::unique_ptr<juce::Slider> rateSlider;
    std::unique_ptr<juce::ToggleButton> activityLight;
    std::unique_ptr<juce::ImageButton> sineButton;
    std::unique_ptr<juce::ImageButton> squareButton;
    std::unique_ptr<juce::ImageButton> sawButton;
    std::unique_ptr<juce::Slider> amountSlider;
    std::unique_ptr<juce::ImageButton> syncButton;
    std::unique_ptr<juce::TextButton> switchButton;
    std::unique_ptr<juce::ToggleButton> resetButton;

    ButtonStateRelay relay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOComponent)
};
