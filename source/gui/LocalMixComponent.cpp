/*
 * Builds a thin vertical slider with no text box and binds it to one parameter through an
 * attachment, which keeps the knob and the parameter in step both ways; painting and layout are
 * left to the slider, placed at 12 × 141 in the corner.
 */
#include "gui/LocalMixComponent.h"

LocalMixComponent::LocalMixComponent (const char* parameterId, juce::AudioProcessorValueTreeState& stateToUse)
    : state (stateToUse)
{
    slider = std::make_unique<juce::Slider> ("local_mix");
    addAndMakeVisible (*slider);
    slider->setSliderStyle (juce::Slider::LinearVertical);
    slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    slider->setTooltip (TRANS ("Local Mix"));

    // Transparent entries hide the parts of a slider the strip does not show.
    slider->setColour (juce::Slider::backgroundColourId, juce::Colour (0xff000000));
    slider->setColour (juce::Slider::thumbColourId, juce::Colour (0x00ffff00));
    slider->setColour (juce::Slider::trackColourId, juce::Colour (0x62ddaa30));
    slider->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0x5de1b446));
    slider->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0x00263238));
    slider->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0x00ffffff));
    slider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x008e989b));
    slider->setBounds (0, 0, 12, 141);

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, *slider);

    slider->getProperties().set ("LED", true);

    setSize (600, 400);
}

LocalMixComponent::~LocalMixComponent()
{
    // The attachment is declared before the slider, so by default it would be destroyed after it;
    // resetting it here detaches it while the slider still exists.
    attachment.reset();
}

void LocalMixComponent::paint (juce::Graphics&)
{
}

void LocalMixComponent::resized()
{
}
