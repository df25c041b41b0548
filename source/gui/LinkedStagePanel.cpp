#include "gui/LinkedStagePanel.h"

LinkedStagePanel::LinkedStagePanel (QuorAudioPluginProcessor& processorToUse, juce::AudioProcessorValueTreeState& stateToUse,
                                    std::vector<StageControl> table, SwitchedStage stage, Roles rolesToUse)
    : StagePanel (processorToUse, stateToUse, std::move (table), stage), roles (rolesToUse), amountKnob (slider (roles.knobName))
{
    // The attachment has already brought the parameter's value to the knob.
    roles.ownValue.store ((float) amountKnob.getValue(), std::memory_order_relaxed);
    state.addParameterListener (roles.amountParameterId, &amountListener);
}

LinkedStagePanel::~LinkedStagePanel()
{
    state.removeParameterListener (roles.amountParameterId, &amountListener);
}

void LinkedStagePanel::AmountListener::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID != roles.amountParameterId)
        return;

    roles.ownTouched.store (1, std::memory_order_relaxed);
    roles.ownValue.store (newValue, std::memory_order_relaxed);
}

bool LinkedStagePanel::poll()
{
    const bool held = amountKnob.isMouseButtonDown();

    if (held)
    {
        roles.ownTouched.store (1, std::memory_order_relaxed);
        roles.ownValue.store ((float) amountKnob.getValue(), std::memory_order_relaxed);
    }
    else
    {
        // Released (or never held): this side stops leading at this tick.
        roles.ownTouched.store (0, std::memory_order_relaxed);
    }

    // Raw values are copied one to one; the attachment writes them to the parameter.
    const bool following = processor.linkEnabled.load (std::memory_order_relaxed) == 1
                           && roles.otherTouched.load (std::memory_order_relaxed) == 1;
    if (following)
        amountKnob.setValue (roles.otherValue.load (std::memory_order_relaxed), juce::sendNotificationAsync);

    return held || following;
}
