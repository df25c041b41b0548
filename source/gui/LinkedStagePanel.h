#pragma once

#include "gui/PollClock.h"
#include "gui/StagePanel.h"

#include <atomic>

// A stage panel whose amount knob takes part in the Drive/Vornix link: it
// publishes its own amount and whether it is being moved, and while the link is
// on it follows the other side's amount, one poll (about 50 ms) late at most.
// The two sides are mirror images; the roles say which processor members are whose.
class LinkedStagePanel : public StagePanel, public PollClock::Client
{
public:
    struct Roles
    {
        const char* amountParameterId;
        const char* knobName;
        std::atomic<float>& ownValue;
        std::atomic<int>& ownTouched;
        std::atomic<float>& otherValue;
        std::atomic<int>& otherTouched;
    };

    LinkedStagePanel (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&, std::vector<StageControl> table,
                      SwitchedStage, Roles);
    ~LinkedStagePanel() override;

private:
    // Any thread: stores plain values only. A member rather than a base, so it is
    // a complete object from before it is registered until after it is removed: a
    // host thread's callback never meets the panel half built or half destroyed.
    struct AmountListener : juce::AudioProcessorValueTreeState::Listener
    {
        explicit AmountListener (const Roles& rolesToUse) : roles (rolesToUse) {}
        void parameterChanged (const juce::String& parameterID, float newValue) override;
        const Roles& roles;
    };

    // Reports movement while the knob is held or follows the other side.
    bool poll() override;

    Roles roles;
    juce::Slider& amountKnob;
    AmountListener amountListener { roles };
    PollClock::Registration registration { *this, 50 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkedStagePanel)
};
