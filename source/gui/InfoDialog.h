#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The "about" box: the maker's logo, the product name and the version on a dark
// square. Shown modally by the main component; any click inside closes it,
// because a transparent button covering the whole dialog lies on top.
class InfoDialog : public juce::Component, private juce::Button::Listener
{
public:
    InfoDialog();
    ~InfoDialog() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    std::unique_ptr<juce::ImageButton> logoButton;
    std::unique_ptr<juce::Label> productLabel;
    std::unique_ptr<juce::Label> versionLabel;
    std::unique_ptr<juce::ImageButton> backgroundButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoDialog)
};
