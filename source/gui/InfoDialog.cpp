/*
 * Builds the about box from a logo button, a product label and a version label, with a full-size
 * image button that has no pictures on top of them. A click on that top button ends the modal
 * state and hides the dialog. The version text is replaced on each paint, and the layout is
 * proportional to the size, which is set to 400x400 here.
 */
#include "gui/InfoDialog.h"

#include "gui/Artwork.h"

namespace
{
    // Appended to the translated "version " to form the label text in paint.
    constexpr const char* productVersion = "1.2";

    // Centred and not editable.
    std::unique_ptr<juce::Label> makeLabel (const char* name, const juce::String& text, const juce::Font& font,
                                            juce::Colour colour)
    {
        auto label = std::make_unique<juce::Label> (name, text);
        label->setFont (font);
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, colour);
        label->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        return label;
    }
} // namespace

InfoDialog::InfoDialog()
{
    logoButton = std::make_unique<juce::ImageButton> ("logo_button");
    addAndMakeVisible (*logoButton);
    logoButton->setButtonText ({});
    logoButton->addListener (this);
    // Only the normal state has a picture; hover and down are blank.
    logoButton->setImages (false, true, true,
                           vornix::artwork::logo(), 1.0f, juce::Colour (0x00000000),
                           juce::Image(), 1.0f, juce::Colour (0x00000000),
                           juce::Image(), 1.0f, juce::Colour (0x00000000), 0.0f);

    auto titleFont = juce::Font ("Roboto", 60.0f, juce::Font::plain);
    titleFont.setExtraKerningFactor (0.25f);
    productLabel = makeLabel ("vornix_label", TRANS ("VORNIX"), titleFont, juce::Colour (0xe0ffd05b));
    addAndMakeVisible (*productLabel);

    versionLabel = makeLabel ("version_label", TRANS ("version 0.0.0.0"),
                              juce::Font (juce::Font::getDefaultSansSerifFontName(), 16.0f, juce::Font::plain)
                                  .withTypefaceStyle ("Regular"),
                              juce::Colour (0x90ffd05b));
    addAndMakeVisible (*versionLabel);

    // Added last, so it lies above the logo and labels and takes their clicks.
    backgroundButton = std::make_unique<juce::ImageButton> ("background_button");
    addAndMakeVisible (*backgroundButton);
    backgroundButton->setButtonText (TRANS ("new button"));
    backgroundButton->addListener (this);
    // No pictures: it draws nothing, yet with threshold 0 every point of it takes clicks.
    backgroundButton->setImages (false, true, true,
                                 juce::Image(), 1.0f, juce::Colour (0x00000000),
                                 juce::Image(), 1.0f, juce::Colour (0x00000000),
                                 juce::Image(), 1.0f, juce::Colour (0x00000000), 0.0f);

    setSize (400, 400);
}

InfoDialog::~InfoDialog() = default;

void InfoDialog::paint (juce::Graphics& g)
{
    // The placeholder text given at construction is replaced on the first paint, without
    // notification.
    versionLabel->setText (TRANS ("version ") + productVersion, juce::dontSendNotification);

    // A 2 px border: the whole area is filled, then an inner rectangle inset by 2 on each side.
    g.fillAll (juce::Colour (0xffc0c0c0));
    g.setColour (juce::Colour (0xff2a2a2a));
    g.fillRect (2, 2, getWidth() - 4, getHeight() - 4);
}

void InfoDialog::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // At 400x400: the logo is at (124,55), 150x75 (round(199.44) - 75); the product label is at
    // (65,140), 300x60; the version label is at (0,200), full width.
    logoButton->setBounds (juce::roundToInt (w * 0.4986f) - 75, juce::roundToInt (h * 0.5f) - 145, 150, 75);
    productLabel->setBounds (getWidth() / 2 - 135, juce::roundToInt (h * 0.5f) - 60, 300, 60);
    versionLabel->setBounds (juce::roundToInt (w * 0.5f) - juce::roundToInt (w) / 2, juce::roundToInt (h * 0.5f),
                             juce::roundToInt (w), 24);
    backgroundButton->setBounds (0, 0, juce::roundToInt (w), juce::roundToInt (h));
}

void InfoDialog::buttonClicked (juce::Button* clicked)
{
    // Clicks on the logo button are ignored.
    if (clicked != backgroundButton.get())
        return;

    // Returns 0 from the modal state and hides the dialog; it is not deleted here.
    exitModalState (0);
    setVisible (false);
}
