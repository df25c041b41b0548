/*
 * Three buttons drive the processor's compare slots: A and B switch the active slot, and A>B
 * copies A into B. The slots' change callback keeps the A and B toggle states in step with the
 * active slot.
 */
#include "gui/CompareView.h"

#include "PluginProcessor.h"

CompareView::CompareView (QuorAudioPluginProcessor& processorToUse) : processor (processorToUse)
{
    using Slot = vornix::CompareSlots::Slot;
    auto& slots = processor.compareSlots;

    const juce::Colour gold (0xc0ffd05b);
    for (auto* button : { &slotA, &slotB, &copy })
    {
        addAndMakeVisible (*button);
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2e2e2e));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffa9a9a9));
        button->setColour (juce::TextButton::textColourOnId, gold);
    }

    slotA.setButtonText ("A");
    slotA.setTooltip (TRANS ("Compare: settings A"));
    slotA.onClick = [&slots] { slots.switchTo (Slot::a); };
    slotA.setConnectedEdges (juce::Button::ConnectedOnRight);

    slotB.setButtonText ("B");
    slotB.setTooltip (TRANS ("Compare: settings B"));
    slotB.onClick = [&slots] { slots.switchTo (Slot::b); };
    slotB.setConnectedEdges (juce::Button::ConnectedOnLeft);

    copy.setButtonText ("A>B");
    copy.setTooltip (TRANS ("Copy settings A to B"));
    copy.onClick = [&slots] { slots.copyAToB(); };

    // Replaces any earlier callback. The destructor clears it so the slots never call into a
    // destroyed view.
    slots.onActiveChanged = [this] { showActive(); };
    showActive();
}

CompareView::~CompareView()
{
    processor.compareSlots.onActiveChanged = nullptr;
}

void CompareView::showActive()
{
    const bool aActive = processor.compareSlots.getActive() == vornix::CompareSlots::Slot::a;
    // Sent without notification, so showing the state does not fire onClick and switch the slots
    // again.
    slotA.setToggleState (aActive, juce::dontSendNotification);
    slotB.setToggleState (! aActive, juce::dontSendNotification);
}

void CompareView::resized()
{
    // A and B take 24 pixels each, a 6-pixel gap follows, and the copy button gets the rest.
    auto area = getLocalBounds();
    slotA.setBounds (area.removeFromLeft (24));
    slotB.setBounds (area.removeFromLeft (24));
    area.removeFromLeft (6);
    copy.setBounds (area);
}
