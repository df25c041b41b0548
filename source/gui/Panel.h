#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's plain container: a flat dark fill. Base of the tool bar, the
// views' container, the control panel and the LFO components.
class Panel : public juce::Component
{
public:
    Panel();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Panel)
};
