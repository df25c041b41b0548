#pragma once

#include "gui/ButtonStateRelay.h"
#include "gui/PollClock.h"
#include "gui/Panel.h"
#include "state/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

class QuorAudioPluginProcessor;

// The controls of one LFO: on switch, free or synced rate knob (one shows at a
// time), amount bar, three waveform buttons, sync and phase-reset buttons and an
// activity light. The index picks the LFO's parameters and processor data.
class LFOComponent : public Panel,
                     private juce::AudioProcessorValueTreeState::Listener,
                     public PollClock::Client,
                     private juce::Button::Listener
{
public:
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
    // About every 50 ms: the activity light and which rate knob shows; reports a change of either.
    bool poll() override;
    void buttonClicked (juce::Button*) override;

    // Message thread: what parameterChanged asks of the buttons.
    void applyButtonState (int slot, int value);

    static constexpr int numWaveforms = 3;

    int index;
    const vornix::LfoParameterIds& ids;
    QuorAudioPluginProcessor& processor;
    juce::AudioProcessorValueTreeState& state;

    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;

    std::unique_ptr<juce::Slider> subSlider;
    std::unique_ptr<juce::Slider> rateSlider;
    std::unique_ptr<juce::ToggleButton> activityLight;
    std::array<std::unique_ptr<juce::ImageButton>, numWaveforms> waveformButtons; // sine, square, saw
    std::unique_ptr<juce::Slider> amountSlider;
    std::unique_ptr<juce::ImageButton> syncButton;
    std::unique_ptr<juce::TextButton> switchButton;
    std::unique_ptr<juce::ToggleButton> resetButton;

    ButtonStateRelay relay;
    PollClock::Registration registration { *this, 50 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOComponent)
};
