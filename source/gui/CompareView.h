#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class QuorAudioPluginProcessor;

// The A/B compare buttons beside the tool bar's controls: A and B switch between
// the instance's two settings slots (the active one lit), A→B copies A into B.
class CompareView : public juce::Component
{
public:
    explicit CompareView (QuorAudioPluginProcessor&);
    ~CompareView() override;

    void resized() override;

private:
    void showActive();

    QuorAudioPluginProcessor& processor;
    juce::TextButton slotA { "compare_a" };
    juce::TextButton slotB { "compare_b" };
    juce::TextButton copy { "compare_copy" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompareView)
};
