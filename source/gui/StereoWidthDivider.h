#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one-pixel line between the two halves of the tool bar's stereo spread control.
class StereoWidthDivider : public juce::Component
{
public:
    StereoWidthDivider() = default;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoWidthDivider)
};
