#include "gui/ToolBarView.h"

ToolBarView::ToolBarView (QuorAudioPluginProcessor& processorToUse, juce::AudioProcessorValueTreeState& stateToUse)
    : processor (processorToUse), state (stateToUse)
{
    juce::ignoreUnused (processor, state);
}
