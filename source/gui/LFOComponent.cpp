/*
 * Holds one LFO's controls: rate and sub knobs sharing one spot, an amount slider, on, sync and
 * phase-reset toggles, three waveform radio buttons and an activity light. The sliders and three
 * toggles are bound to parameters through attachments. The waveform buttons have no attachment: a
 * click tells the processor directly and writes the type parameter as one gesture. Parameter
 * changes, which may come on any thread, are posted through the relay by slot and applied later to
 * toggle states by applyButtonState. poll reads the processor's activity and the sync parameter to
 * light the LED and swap the knobs, and reports whether anything shown changed.
 */
#include "gui/LFOComponent.h"

#include "PluginProcessor.h"
#include "gui/Artwork.h"

namespace
{
    // One id shared by the three waveform buttons, so turning one on turns the others off.
    constexpr int waveformRadioGroup = 6;

    // The waveform buttons, in the order of the type parameter's choices.
    struct WaveformRow
    {
        const char* name;
        const char* tooltip;
        juce::Image (*picture) (bool lit);
        juce::uint32 normalOverlay;
        juce::Rectangle<int> bounds;
    };

    // Row k sets type k, and its order fills waveformButtons.
    const WaveformRow waveformRows[] = {
        { "lfo_sine_button", "Sine\n", vornix::artwork::sine, 0x00f8f8f8, { 14, 36, 25, 27 } },
        { "lfo_square_button", "Square", vornix::artwork::square, 0x00ffffff, { 14, 73, 25, 25 } },
        { "lfo_saw_button", "Saw", vornix::artwork::saw, 0x00ffffff, { 16, 108, 21, 23 } },
    };

    // A rotary knob with no text box.
    std::unique_ptr<juce::Slider> makeRateKnob (const char* name)
    {
        auto knob = std::make_unique<juce::Slider> (name);
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        knob->setTooltip (TRANS ("LFO Speed"));
        return knob;
    }

    std::unique_ptr<juce::ImageButton> makeWaveformButton (const WaveformRow& row, juce::Button::Listener& listener)
    {
        auto button = std::make_unique<juce::ImageButton> (row.name);
        button->setTooltip (TRANS (row.tooltip));
        button->setButtonText ({});
        button->setRadioGroupId (waveformRadioGroup);
        button->addListener (&listener);
        // The down picture is the one a toggled-on button shows.
        const auto unlit = row.picture (false);
        const auto lit = row.picture (true);
        // Normal shows the unlit picture at 0.5 opacity with the row's overlay; hover shows the
        // lit picture at 0.7 and down shows it at 1.0.
        button->setImages (false, true, true,
                           unlit, 0.5f, juce::Colour (row.normalOverlay),
                           lit, 0.7f, juce::Colour (0x00000000),
                           lit, 1.0f, juce::Colour (0x00000000), 0.0f);
        return button;
    }
} // namespace

// index selects this LFO's ids from lfoIds and must lie within that table; the relay is built to
// call applyButtonState for each posted slot and value.
LFOComponent::LFOComponent (int indexToUse, QuorAudioPluginProcessor& processorToUse,
                            juce::AudioProcessorValueTreeState& stateToUse)
    : index (indexToUse), ids (vornix::ParameterTable::lfoIds()[(size_t) indexToUse]),
      processor (processorToUse), state (stateToUse),
      relay (numRelaySlots, [this] (int slot, int value) { applyButtonState (slot, value); })
{
    // Sub and rate get the same bounds; poll decides which one is shown.
    subSlider = makeRateKnob ("lfo_sub_slider");
    addAndMakeVisible (*subSlider);

    rateSlider = makeRateKnob ("lfo_slider");
    addAndMakeVisible (*rateSlider);

    activityLight = std::make_unique<juce::ToggleButton> ("lfo_led");
    addAndMakeVisible (*activityLight);
    activityLight->setButtonText ({});
    activityLight->setClickingTogglesState (true);

    for (size_t k = 0; k < waveformButtons.size(); ++k)
    {
        waveformButtons[k] = makeWaveformButton (waveformRows[k], *this);
        addAndMakeVisible (*waveformButtons[k]);
    }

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
    // resized never touches this button, so its position is fixed here.
    switchButton->setBounds (10, 10, 32, 16);

    // Listening before the attachment exists means the attachment hears a click
    // first (JUCE calls the newest listener first), so the parameter is already
    // written when buttonClicked runs.
    resetButton = std::make_unique<juce::ToggleButton> ("lfo_reset_button");
    addAndMakeVisible (*resetButton);
    resetButton->setButtonText ({});
    resetButton->setTooltip (TRANS ("LFO Phase Reset"));
    resetButton->addListener (this);

    // Rate, sub and amount are bound by parameter id.
    const std::pair<const char*, juce::Slider*> sliderRows[] = {
        { ids.rate, rateSlider.get() }, { ids.sub, subSlider.get() }, { ids.amount, amountSlider.get() }
    };
    for (const auto& [id, slider] : sliderRows)
        sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, *slider));

    const std::pair<const char*, juce::Button*> buttonRows[] = {
        { ids.onSwitch, switchButton.get() }, { ids.sync, syncButton.get() }, { ids.reset, resetButton.get() }
    };
    // For the on switch, sync and reset: attachment first, then parameter listener, then toggling
    // on click.
    for (const auto& [id, button] : buttonRows)
    {
        buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id, *button));
        state.addParameterListener (id, this);
        button->setClickingTogglesState (true);
    }

    for (auto& waveformButton : waveformButtons)
        waveformButton->setClickingTogglesState (true);

    resetButton->getProperties().set ("tick_reset", true);
    activityLight->setClickingTogglesState (false);

    // The waveform buttons start from the choice the processor holds, shown at once
    // rather than through the relay, so the first frame is already right.
    const int waveform = processor.getLfos().waveform (index);
    if (waveform >= 0 && waveform < numWaveforms)
        applyButtonState (typeSlot, waveform);
    state.addParameterListener (ids.type, this);

    // A placeholder size; the owner sets the real bounds.
    setSize (600, 400);
}

LFOComponent::~LFOComponent()
{
    // Attachments go before the listeners and before the member controls are destroyed.
    sliderAttachments.clear();
    buttonAttachments.clear();

    // The same four ids that were added in the constructor.
    for (auto* id : { ids.onSwitch, ids.sync, ids.reset, ids.type })
        state.removeParameterListener (id, this);
}

void LFOComponent::paint (juce::Graphics&)
{
}

void LFOComponent::resized()
{
    // Sub and rate share one rectangle, and so do the activity light and the reset button.
    subSlider->setBounds (37, 36, 60, 60);
    rateSlider->setBounds (37, 36, 60, 60);
    activityLight->setBounds (92, 110, 25, 18);
    for (size_t k = 0; k < waveformButtons.size(); ++k)
        waveformButtons[k]->setBounds (waveformRows[k].bounds);
    amountSlider->setBounds (37, 107, 60, 24);
    syncButton->setBounds (92, 54, 25, 25);
    resetButton->setBounds (92, 110, 25, 18);
}

// moved compares the new light and sync state with what is shown before the update; e.g. nonzero
// activity with the light at normal returns true.
bool LFOComponent::poll()
{
    const auto light = processor.getLfos().activity (index) != 0 ? juce::Button::buttonDown : juce::Button::buttonNormal;
    // Synced when the raw value is nonzero: the sub knob is shown then, and the rate knob
    // otherwise.
    const bool synced = state.getRawParameterValue (ids.sync)->load() != 0.0f;
    const bool moved = light != activityLight->getState() || synced != subSlider->isVisible();

    activityLight->setState (light);

    // Enable before showing and disable before hiding, so a hidden knob never takes input.
    if (! synced)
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

    return moved;
}

void LFOComponent::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Truncated to an int; each branch posts only values in its valid range and drops the rest.
    const int value = vornix::ParameterTable::truncated (newValue);

    if (parameterID == ids.onSwitch)
    {
        if (value == 0 || value == 1)
            relay.post (switchSlot, value);
    }
    else if (parameterID == ids.sync)
    {
        if (value == 0 || value == 1)
            relay.post (syncSlot, value);
    }
    else if (parameterID == ids.type)
    {
        if (value >= 0 && value < numWaveforms)
            relay.post (typeSlot, value);
    }
    else if (parameterID == ids.reset)
    {
        if (value == 0 || value == 1)
            relay.post (resetSlot, value);

        // A reset of 1 also resets the processor's phase directly, on the thread that calls this.
        if (value == 1)
            processor.resetLfoPhase (index);
    }
}

// Runs with the value the relay delivers; on means exactly 1. No notification is sent, so neither
// the attachments nor buttonClicked hear these changes.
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
            // Exactly the button whose index equals value is on; e.g. 2 lights only Saw.
            for (size_t k = 0; k < waveformButtons.size(); ++k)
                waveformButtons[k]->setToggleState (value == (int) k, juce::dontSendNotification);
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
    // Every click, of any button, sets this property.
    resetButton->getProperties().set ("tick_reset", true);

    for (size_t type = 0; type < waveformButtons.size(); ++type)
    {
        auto* waveformButton = waveformButtons[type].get();
        if (clicked != waveformButton)
            continue;

        // A button the radio group switches off reports a click too, but the mouse is not on it.
        if (waveformButton->isOver())
        {
            // Forced on again before the type is written.
            waveformButton->setToggleState (true, juce::dontSendNotification);
            setWaveform ((int) type);
        }
        // A waveform button's click ends here, whether or not the mouse was over it.
        return;
    }

    if (clicked == resetButton.get())
    {
        // The toggle shows on only while the phase is reset, then turns off, without notification.
        resetButton->setToggleState (true, juce::dontSendNotification);
        processor.resetLfoPhase (index);
        resetButton->setToggleState (false, juce::dontSendNotification);

        // The reset is a momentary action: the parameter goes back to off for the host too.
        if (auto* parameter = state.getParameter (ids.reset))
            vornix::EditHistory::setAsGesture (*parameter, 0.0f);
    }
}

// The processor gets the type first, then the parameter is written as a gesture with normalised
// value type * 0.5: 0 gives 0, 1 gives 0.5 and 2 gives 1.0.
void LFOComponent::setWaveform (int type)
{
    processor.setLfoWaveform (index, type);

    if (auto* parameter = state.getParameter (ids.type))
        vornix::EditHistory::setAsGesture (*parameter, (float) type * 0.5f);
}
