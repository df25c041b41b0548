/*
 * Creates and wires the editor's top-level children, fixes their places in resized(), and answers
 * two buttons: the logo opens the maker's web address in a browser, and the invisible button over
 * the title shows the info dialog modally. Children are added in the order created, so later ones
 * lie above earlier ones. The info dialog is added last and stays hidden until asked for.
 */
#include "gui/MainComponent.h"

#include "gui/Artwork.h"

MainComponent::MainComponent (QuorAudioPluginProcessor& processorToUse, juce::AudioProcessorValueTreeState& stateToUse)
    : processor (processorToUse), state (stateToUse)
{
    toolBar = std::make_unique<ToolBarView> (processor, state);
    addAndMakeVisible (*toolBar);
    toolBar->setName ("tool_bar");

    logoButton = std::make_unique<juce::ImageButton> ("vornix_image_button");
    addAndMakeVisible (*logoButton);
    logoButton->setButtonText ({});
    logoButton->addListener (this);
    // The same logo serves the normal, over and down states with a fully transparent overlay
    // colour, so it looks the same whatever the mouse does.
    const auto logo = vornix::artwork::logo();
    logoButton->setImages (false, true, true,
                           logo, 1.0f, juce::Colour (0x00000000),
                           logo, 1.0f, juce::Colour (0x00000000),
                           logo, 1.0f, juce::Colour (0x00000000), 0.0f);

    controlPanel = std::make_unique<ControlPanel> (processor, state);
    addAndMakeVisible (*controlPanel);
    controlPanel->setName ("control_panel");

    views = std::make_unique<VornixView> (processor, state);
    addAndMakeVisible (*views);
    views->setName ("vornix_view");

    title = std::make_unique<juce::Label> ("vornix_title", TRANS ("VORNIX"));
    addAndMakeVisible (*title);
    auto titleFont = juce::Font ("Roboto", 45.0f, juce::Font::plain);
    titleFont.setExtraKerningFactor (0.25f);
    title->setFont (titleFont);
    title->setJustificationType (juce::Justification::centredLeft);
    title->setEditable (false, false, false);
    title->setColour (juce::Label::textColourId, juce::Colour (0xc0ffd05b));
    title->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    title->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    title->setBounds (0, 0, 180, 55);

    // Draws nothing; it lies over the title so a click on the name opens the info dialog.
    infoButton = std::make_unique<juce::ImageButton> ("vornix_dialog_button");
    addAndMakeVisible (*infoButton);
    infoButton->setButtonText ({});
    infoButton->addListener (this);
    infoButton->setImages (false, true, true,
                           juce::Image(), 1.0f, juce::Colour (0x00000000),
                           juce::Image(), 1.0f, juce::Colour (0x00000000),
                           juce::Image(), 1.0f, juce::Colour (0x00000000), 0.0f);

    // In the tool bar's free stretch between the oversampling box and the volume.
    compareView = std::make_unique<CompareView> (processor);
    addAndMakeVisible (*compareView);
    compareView->setName ("compare_view");

    addChildComponent (infoDialog);
}

MainComponent::~MainComponent()
{
    // The dialog may still be modal when the host closes the editor.
    if (infoDialog.isCurrentlyModal (false))
        infoDialog.exitModalState (0);
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff383838));
}

void MainComponent::resized()
{
    const int w = getWidth();

    // Keeps the dialog's own size and only moves it to the middle of the content.
    infoDialog.centreWithSize (infoDialog.getWidth(), infoDialog.getHeight());
    // Fixed rows from the top: title and logo to 55, tool bar 55–79, views 85–285, control panel
    // from 291; only the width follows the component.
    toolBar->setBounds (0, 55, w, 24);
    logoButton->setBounds (w - 80, -1, 80, 56);
    controlPanel->setBounds (0, 291, w, 280);
    views->setBounds (0, 85, w, 200);
    // Same box as the title, one pixel higher, so it catches clicks anywhere on the name.
    infoButton->setBounds (0, -1, 180, 55);
    compareView->setBounds (440, 55, 100, 24);
}

void MainComponent::buttonClicked (juce::Button* clicked)
{
    if (clicked == logoButton.get())
    {
        juce::URL (vornix::artwork::makerWebAddress).launchInDefaultBrowser();
    }
    else if (clicked == infoButton.get())
    {
        infoDialog.setVisible (true);
        // No callback and no deletion on dismissal: the dialog is a member, so it must outlive its
        // modal state, which the destructor ends if it is still open.
        infoDialog.enterModalState (true, nullptr, false);
    }
}
