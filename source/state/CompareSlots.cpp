/*
 * Keeps A and B as snapshots of every parameter's normalised value, in the processor's parameter
 * order. switchTo saves the live values into the outgoing slot and applies the incoming one inside
 * the edit history's recordAsOneStep. An Activation action goes into the same step, so undo and
 * redo also flip the active slot and fire onActiveChanged.
 */
#include "state/CompareSlots.h"

namespace vornix
{

// Undoing a switch also makes the slot that was active before active again.
class CompareSlots::Activation : public juce::UndoableAction
{
public:
    Activation (CompareSlots& ownerToUse, Slot fromToUse, Slot toToUse) : owner (ownerToUse), from (fromToUse), to (toToUse) {}

    // Runs once when the edit history records it, and again on every redo.
    bool perform() override
    {
        owner.setActive (to);
        return true;
    }

    bool undo() override
    {
        owner.setActive (from);
        return true;
    }

private:
    CompareSlots& owner;
    const Slot from, to;
};

CompareSlots::CompareSlots (juce::AudioProcessor& processorToUse, EditHistory& historyToUse)
    : processor (processorToUse), history (historyToUse)
{
}

std::vector<float> CompareSlots::currentValues() const
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

void CompareSlots::applyValues (const std::vector<float>& values)
{
    const auto& parameters = processor.getParameters();
    // Only the shorter of the snapshot and the parameter list is walked, and equal values are
    // skipped so no needless gestures reach the host.
    for (int k = 0; k < juce::jmin ((int) values.size(), parameters.size()); ++k)
        if (parameters[k]->getValue() != values[(size_t) k])
            EditHistory::setAsGesture (*parameters[k], values[(size_t) k]);
}

void CompareSlots::setActive (Slot slot)
{
    active = slot;
    if (onActiveChanged)
        onActiveChanged();
}

void CompareSlots::switchTo (Slot slot)
{
    if (slot == active)
        return;

    const Slot from = active;
    stored[(size_t) from] = currentValues();
    // A slot never filled takes the outgoing settings, so the first switch to it changes no
    // parameter and only flips the active slot.
    if (stored[(size_t) slot].empty())
        stored[(size_t) slot] = stored[(size_t) from];

    const auto incoming = stored[(size_t) slot];
    // The lambda runs before recordAsOneStep returns, so capturing incoming by reference holds;
    // because Activation goes alongside, the step is recorded even when no parameter differs.
    history.recordAsOneStep ([this, &incoming] { applyValues (incoming); },
                             std::make_unique<Activation> (*this, from, slot));
}

void CompareSlots::copyAToB()
{
    // With A active, B just takes the live values; nothing is applied and nothing enters the
    // history.
    if (active == a)
    {
        stored[b] = currentValues();
        return;
    }

    // With B active and A never stored, there is nothing to copy.
    if (stored[a].empty())
        return;

    stored[b] = stored[a];
    const auto incoming = stored[a];
    history.recordAsOneStep ([this, &incoming] { applyValues (incoming); });
}

} // namespace vornix
