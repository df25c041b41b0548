#include "gui/LFOComponent.h"

#include "PluginProcessor.h"
#include "gui/Artwork.h"

namespace
{
    constexpr int waveformRadioGroup = 6;

    std::unique_ptr<juce::Slider> makeRateKnob (const char* name)
    {
        auto knob = std::make_unique<juce::Slider> (name);
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        knob->setTooltip (TRANS ("LFO Speed"));
        return knob;
    }
} // namespace

LFOComponent::LFOComponent (int indexToUse, QuorAudioPluginProcessor& processorToUse,
                            juce::AudioProcessorValueTreeState& stateToUse)
    : index (indexToUse), processor (processorToUse), state (stateToUse),
      relay (numRelaySlots, [this] (int slot, int value) { applyButtonState (slot, value); })
{
    subSlider = makeRateKnob ("lfo_sub_slider");
    addAndMakeVisible (*subSlider);

    rateSlider = makeRateKnob ("lfo_slider");
    addAndMakeVisible (*rateSlider);

    activityLight = std::make_unique<juce::ToggleButton> ("lfo_led");
    addAndMakeVisible (*activityLight);
    activityLight->setButtonText ({});
    activityLight->setClickingTogglesState (true);

    sineButton = std::make_unique<juce::ImageButton> ("lfo_sine_button");
    addAndMakeVisible (*sineButton);
    sineButton->setTooltip (TRANS ("Sine\n"));
    setUpWaveformButton (*sineButton, vornix::artwork::sine (false), vornix::artwork::sine (true), juce::Colour (0x00f8f8f8));

    squareButton = std::make_unique<juce::ImageButton> ("lfo_square_button");
    addAndMakeVisible (*squareButton);
    squareButton->setTooltip (TRANS ("Square"));
    setUpWaveformButton (*squareButton, vornix::artwork::square (false), vornix::artwork::square (true),
                         juce::Colour (0x00ffffff));

    sawButton = std::make_unique<juce::ImageButton> ("lfo_saw_button");
    addAndMakeVisible (*sawButton);
    sawButton->setTooltip (TRANS ("Saw"));
    setUpWaveformButton (*sawButton, vornix::artwork::saw (false), vornix::artwork::saw (true), juce::Colour (0x00ffffff));

    amountSlider = std::make_unique<juce::Slider> ("lfo_amount_slider");
    addAndMakeVisible (*amountSlider);
    amountSlider->setSliderStyle (juce::Slider::LinearHorizontal);
    amountSlider->setTextBoxStyle (juce::Slider::NoTextBox, true, 80, 20);
    amountSlider->setTooltip (TRANS ("LFO Amount\n"));

    syncButton = std::make_unique<juce::ImageButton> ("lfo_sync_button");
    addAndMakeVisible (*syncButton);
    syncButton->setButtonText (TRANS ("Sync"));
    syncButton->setTooltip (TRANS ("Sync Mode"));
    syncButton->setConnectedEdges (juce::Button::ConnectedOnBottom);
    syncButton->setImages (false, true, true,
                           vornix::artwork::quarterNote (false), 1.0f, juce::Colour (0x00000000),
                           vornix::artwork::quarterNote (true), 1.0f, juce::Colour (0x00000000),
                           vornix::artwork::quarterNote (true), 1.0f, juce::Colour (0x00000000), 0.0f);

    switchButton = std::make_unique<juce::TextButton> ("lfo_switch_button");
    addAndMakeVisible (*switchButton);
    switchButton->setButtonText (TRANS ("LFO"));
    switchButton->setTooltip (TRANS ("Low Frequency Oscillator"));
    switchButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    switchButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff383838));
    switchButton->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffa9a9a9));
    switchButton->setColour (juce::TextButton::textColourOnId, juce::Colour (0xc0ffd05b));
    switchButton->setBounds (10, 10, 32, 16);

    // Listening before the attachment exists means the attachment hears a click
    // first (JUCE calls the newest listener first), so the parameter is already
    // written when buttonClicked runs.
    resetButton = std::make_unique<juce::ToggleButton> ("lfo_reset_button");
    addAndMakeVisible (*resetButton);
    resetButton->setButtonText ({});
    resetButton->setTooltip (TRANS ("LFO Phase Reset"));
    resetButton->addListener (this);

    const juce::String base = "lfo" + juce::String (index);
    rateId = base;
    subId = base + "_sub";
    amountId = base + "_amount";
    switchId = base + "_switch";
    syncId = base + "_sync";
    resetId = base + "_reset";
    typeId = base + "_type";

    rateAttachment = std::make_unique<SliderAttachment> (state, rateId, *rateSlider);
    subAttachment = std::make_unique<SliderAttachment> (state, subId, *subSlider);
    amountAttachment = std::make_unique<SliderAttachment> (state, amountId, *amountSlider);
    switchAttachment = std::make_unique<ButtonAttachment> (state, switchId, *switchButton);
    syncAttachment = std::make_unique<ButtonAttachment> (state, syncId, *syncButton);
    resetAttachment = std::make_unique<ButtonAttachment> (state, resetId, *resetButton);

    state.addParameterListener (switchId, this);
    state.addParameterListener (syncId, this);
    state.addParameterListener (resetId, this);

    for (auto* toggling : { static_cast<juce::Button*> (sineButton.get()), static_cast<juce::Button*> (squareButton.get()),
                            static_cast<juce::Button*> (sawButton.get()), static_cast<juce::Button*> (syncButton.get()),
                            static_cast<juce::Button*> (switchButton.get()), static_cast<juce::Button*> (resetButton.get()) })
        toggling->setClickingTogglesState (true);

    resetButton->getProperties().set ("tick_reset", true);
    activityLight->setClickingTogglesState (false);

    // The waveform buttons start from the choice the processor holds, shown at once
    // rather than through the relay, so the first frame is already right.
    const int waveform = processor.getLfos().waveform (index);
    if (waveform >= 0 && waveform <= 2)
        applyButtonState (typeSlot, waveform);
    state.addParameterListener (typeId, this);

    setSize (600, 400);
    startTimer (tickIntervalMs);
}

LFOComponent::~LFOComponent()
{
    rateAttachment.reset();
    subAttachment.reset();
    amountAttachment.reset();
    syncAttachment.reset();
    switchAttachment.reset();
    resetAttachment.reset();

    state.removeParameterListener (switchId, this);
    state.removeParameterListener (syncId, this);
    state.removeParameterListener (resetId, this);
    state.removeParameterListener (typeId, this);

    stopTimer();
}

void LFOComponent::setUpWaveformButton (juce::ImageButton& waveformButton, const juce::Image& unlit, const juce::Image& lit,
                                        juce::Colour normalOverlay)
{
    waveformButton.setButtonText ({});
    waveformButton.setRadioGroupId (waveformRadioGroup);
    waveformButton.addListener (this);
    // The down picture is the one a toggled-on button shows.
    waveformButton.setImages (false, true, true,
                              unlit, 0.5f, normalOverlay,
                              lit, 0.7f, juce::Colour (0x00000000),
                              lit, 1.0f, juce::Colour (0x00000000), 0.0f);
}

void LFOComponent::paint (juce::Graphics&)
{
}

void LFOComponent::resized()
{
    subSlider->setBounds (37, 36, 60, 60);
    rateSlider->setBounds (37, 36, 60, 60);
    activityLight->setBounds (92, 110, 25, 18);
    sineButton->setBounds (14, 36, 25, 27);
    squareButton->setBounds (14, 73, 25, 25);
    sawButton->setBounds (16, 108, 21, 23);
    amountSlider->setBounds (37, 107, 60, 24);
    syncButton->setBounds (92, 54, 25, 25);
    resetButton->setBounds (92, 110, 25, 18);
}

void LFOComponent::timerCallback()
{
    activityLight->setState (processor.getLfos().activity (index) != 0 ? juce::Button::buttonDown
                                                                       : juce::Button::buttonNormal);

    // Enable before showing and disable before hiding, so a hidden knob never takes input.
    if (state.getRawParameterValue (syncId)->load() == 0.0f)
    {
        subSlider->setEnabled (false);
        subSlider->setVisible (false);
        rateSlider->setEnabled (true);
        rateSlider->setVisible (true);
    }
    else
    {
        subSlider->setEnabled (true);
        subSlider->setVisible (true);
        rateSlider->setEnabled (false);
        rateSlider->setVisible (false);
    }
}

void LFOComponent::parameterChanged (const juce::String& parameterID, float newValue)
{
    const int value = vornix::ParameterTable::truncated (newValue);

    if (parameterID == switchId)
    {
        if (value == 0 || value == 1)
            relay.post (switchSlot, value);
    }
    else if (parameterID == syncId)
    {
        if (value == 0 || value == 1)
            relay.post (syncSlot, value);
    }
    else if (parameterID == typeId)
    {
        if (value >= 0 && value <= 2)
            relay.post (typeSlot, value);
    }
    else if (parameterID == resetId)
    {
        if (value == 0 || value == 1)
            relay.post (resetSlot, value);

        if (value == 1)
            processor.resetLfoPhase (index);
    }
}

void LFOComponent::applyButtonState (int slot, int value)
{
    const bool on = value == 1;

    switch (slot)
    {
        case switchSlot:
            switchButton->setToggleState (on, juce::dontSendNotification);
            break;

        case syncSlot:
            syncButton->setToggleState (on, juce::dontSendNotification);
            break;

        case typeSlot:
            sineButton->setToggleState (value == 0, juce::dontSendNotification);
            squareButton->setToggleState (value == 1, juce::dontSendNotification);
            sawButton->setToggleState (value == 2, juce::dontSendNotification);
            break;

        case resetSlot:
            resetButton->setToggleState (on, juce::dontSendNotification);
            break;

        default:
            break;
    }
}

void LFOComponent::buttonClicked (juce::Button* clicked)
{
    resetButton->getProperties().set ("tick_reset", true);

    const std::pair<juce::Button*, int> waveforms[] = { { sineButton.get(), 0 }, { squareButton.get(), 1 }, { sawButton.get(), 2 } };

    for (const auto& [waveformButton, type] : waveforms)
    {
        if (clicked != waveformButton)
            continue;

        // A button the radio group switches off reports a click too, but the mouse is not on it.
        if (waveformButton->isOver())
        {
            waveformButton->setToggleState (true, juce::dontSendNotification);
            setWaveform (type);
        }
        return;
    }

    if (clicked == resetButton.get())
    {
        resetButton->setToggleState (true, juce::dontSendNotification);
        processor.resetLfoPhase (index);
        resetButton->setToggleState (false, juce::dontSendNotification);

        // The reset is a momentary action: the parameter goes back to off for the host too.
        if (auto* parameter = state.getParameter (resetId))
            vornix::EditHistory::setAsGesture (*parameter, 0.0f);
    }
}

void LFOComponent::setWaveform (int type)
{
    processor.setLfoWaveform (index, type);

    if (auto* parameter = state.getParameter (typeId))
        vornix::EditHistory::setAsGesture (*parameter, (float) type * 0.5f);
}
