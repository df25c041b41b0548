/*
 * Builds a stage panel's child components from its table, one per row and in row order, so
 * controls[k] always belongs to table[k]; resized and the name lookups rely on that pairing. Each
 * control whose row has a parameter ID gets a slider or button attachment once it is configured. A
 * click on the switch of a switched stage goes straight to the processor's on-gain request, and
 * every other click is handed to otherButtonClicked for subclasses. The destructor detaches the
 * switch listener and drops the attachments in its body, before any member is destroyed.
 */
#include "gui/StagePanel.h"

#include "gui/Artwork.h"

namespace
{
    // The text colour is for the label as shown; the two editor colours give black text on a fully
    // transparent background to the editor a label opens when edited.
    void setLabelColours (juce::Label& label, juce::Colour text)
    {
        label.setColour (juce::Label::textColourId, text);
        label.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
        label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    }
} // namespace

StagePanel::StagePanel (QuorAudioPluginProcessor& processorToUse, juce::AudioProcessorValueTreeState& stateToUse,
                        std::vector<StageControl> tableToUse, std::optional<SwitchedStage> stage)
    : processor (processorToUse), state (stateToUse), table (std::move (tableToUse)), switchedStage (stage)
{
    // One control is pushed per row, even for a row of unknown kind, so both vectors always have
    // the same length.
    for (const auto& row : table)
    {
        auto component = createControl (row);
        addAndMakeVisible (*component);

        // Attachments come after the control is set up, so the range, step and skew they bring stay.
        if (row.parameterId != nullptr)
        {
            // Only sliders and buttons can be bound, so a label row that named a parameter would
            // get no attachment.
            if (auto* asSlider = dynamic_cast<juce::Slider*> (component.get()))
                sliderAttachments.push_back (
                    std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, row.parameterId, *asSlider));
            else if (auto* asButton = dynamic_cast<juce::Button*> (component.get()))
                buttonAttachments.push_back (
                    std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, row.parameterId, *asButton));
        }

        // Moving the unique_ptr leaves the component at its address, so the attachment just made
        // still refers to it.
        controls.push_back (std::move (component));
    }

    // A change of size calls resized, which places every control just added.
    setSize (188, 400);
}

StagePanel::~StagePanel()
{
    // stageSwitch is set only for a switched stage, and only then was this panel added as its
    // listener.
    if (stageSwitch != nullptr)
        stageSwitch->removeListener (this);

    // Cleared here, while every control an attachment refers to still exists.
    sliderAttachments.clear();
    buttonAttachments.clear();
}

std::unique_ptr<juce::Component> StagePanel::createControl (const StageControl& row)
{
    using Kind = StageControl::Kind;

    switch (row.kind)
    {
        case Kind::rotaryKnob:
        case Kind::horizontalBar:
        {
            auto knob = std::make_unique<juce::Slider> (row.name);
            knob->setSliderStyle (row.kind == Kind::rotaryKnob ? juce::Slider::RotaryHorizontalVerticalDrag
                                                               : juce::Slider::LinearHorizontal);
            knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
            knob->setTooltip (TRANS (row.tooltip));
            // Only a flag in the slider's properties; nothing in this file reads it.
            if (row.led)
                knob->getProperties().set ("LED", true);
            return knob;
        }

        case Kind::stageSwitch:
        {
            auto onSwitch = std::make_unique<juce::TextButton> (row.name);
            onSwitch->setButtonText (TRANS (row.text));
            onSwitch->setTooltip (TRANS (row.tooltip));
            // Clicking flips the toggle state, which the button attachment turns into the
            // parameter's on or off.
            onSwitch->setClickingTogglesState (true);
            // Off, the switch is only its text: the button colour is fully transparent.
            onSwitch->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00ff5c94));
            onSwitch->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff383838));
            onSwitch->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffa9a9a9));
            onSwitch->setColour (juce::TextButton::textColourOnId, juce::Colour (0xc0ffd05b));

            // The delay's switch has no handler of its own: its attachment alone carries it.
            if (switchedStage.has_value())
            {
                // stageSwitch remembers which button buttonClicked treats as the switch; with two
                // switch rows in one table, the last one built would be kept.
                onSwitch->addListener (this);
                stageSwitch = onSwitch.get();
            }
            return onSwitch;
        }

        case Kind::titleLabel:
        case Kind::valueLabel:
        {
            auto label = std::make_unique<juce::Label> (row.name, TRANS (row.text));
            if (row.kind == Kind::titleLabel)
            {
                label->setFont (juce::Font ("Roboto", 20.0f, juce::Font::plain));
                setLabelColours (*label, juce::Colour (0xc0ffd05b));
            }
            else
            {
                label->setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 15.0f, juce::Font::plain)
                                    .withTypefaceStyle ("Regular"));
                setLabelColours (*label, juce::Colour (0xc0ffffff));
            }
            label->setJustificationType (juce::Justification::centred);
            // The labels are fixed captions: no single or double click opens an editor.
            label->setEditable (false, false, false);
            return label;
        }

        case Kind::envelopeButton:
        {
            auto envelope = std::make_unique<juce::ImageButton> (row.name);
            envelope->setButtonText (TRANS (row.text));
            envelope->setTooltip (TRANS (row.tooltip));
            envelope->setClickingTogglesState (true);
            // Every envelope button reports to this panel; buttonClicked passes its clicks on to
            // otherButtonClicked.
            envelope->addListener (this);
            // A toggled image button shows its down image, so "on" is the lit picture.
            envelope->setImages (false, true, true,
                                 vornix::artwork::envelope (false), 0.5f, juce::Colour (0x00000000),
                                 vornix::artwork::envelope (true), 1.0f, juce::Colour (0x00000000),
                                 vornix::artwork::envelope (true), 1.0f, juce::Colour (0x00000000), 0.0f);
            return envelope;
        }
    }

    // Reached only for a Kind outside the enum; the empty component keeps controls as long as
    // table.
    jassertfalse;
    return std::make_unique<juce::Component>();
}

void StagePanel::paint (juce::Graphics&)
{
}

void StagePanel::resized()
{
    // Each row's formula gets the current panel size; on the 188-wide panel knobBounds gives x =
    // 188 / 2 - 32 = 62.
    for (size_t k = 0; k < table.size(); ++k)
        controls[k]->setBounds (table[k].bounds (getWidth(), getHeight()));
}

juce::Component& StagePanel::control (const char* name) const
{
    // Linear search by the row name, which is also the component's name; if names repeat, the
    // first match wins.
    for (size_t k = 0; k < table.size(); ++k)
        if (juce::String (table[k].name) == name)
            return *controls[k];

    // An unknown name asserts in debug builds and falls back to the first control.
    jassertfalse;
    return *controls.front();
}

juce::Slider& StagePanel::slider (const char* name) const
{
    // The reference form of dynamic_cast throws std::bad_cast when the named row is not a slider.
    return dynamic_cast<juce::Slider&> (control (name));
}

juce::Button& StagePanel::button (const char* name) const
{
    return dynamic_cast<juce::Button&> (control (name));
}

void StagePanel::buttonClicked (juce::Button* clicked)
{
    // Both are checked, so on a panel without a switched stage no click is ever treated as a
    // switch click.
    if (clicked == stageSwitch && switchedStage.has_value())
    {
        // The on-gain target moves at once; the parameter follows through the attachment.
        processor.requestStageOnGain (*switchedStage, stageSwitch->getToggleState());
        return;
    }

    otherButtonClicked (*clicked);
}
