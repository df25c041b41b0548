#pragma once

#include "state/EditHistory.h"

#include <array>
#include <vector>

namespace vornix
{

// Two sets of settings to compare, A and B. The parameters always hold the active
// slot's settings; switching stores them in that slot and brings in the other's,
// as one step of the edit history. A slot never filled starts as a copy of the
// settings at the moment it is first switched to. Message thread only.
class CompareSlots
{
public:
    enum Slot
    {
        a = 0,
        b = 1
    };

    CompareSlots (juce::AudioProcessor&, EditHistory&);

    Slot getActive() const noexcept { return active; }

    // Makes `slot` the active one; nothing happens when it already is.
    void switchTo (Slot slot);

    // B becomes a copy of A; when B is active, that brings A's settings in.
    void copyAToB();

    // Listeners hear of every change of the active slot (switch, undo, redo).
    std::function<void()> onActiveChanged;

private:
    class Activation;

    std::vector<float> currentValues() const;
    void applyValues (const std::vector<float>& values);
    void setActive (Slot slot);

    juce::AudioProcessor& processor;
    EditHistory& history;
    Slot active = a;
    std::array<std::vector<float>, 2> stored;
};

} // namespace vornix
