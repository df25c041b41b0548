/*
 * Carries the latest value posted for each slot to the delivery callback on the message thread, at
 * the tick after the one that first noticed it.
 */
#include "gui/ButtonStateRelay.h"

ButtonStateRelay::ButtonStateRelay (int slots, Deliver deliverOnMessageThread)
    : numSlots (slots),
      pending (new std::atomic<int>[(size_t) slots]),
      seen (new bool[(size_t) slots]),
      deliver (std::move (deliverOnMessageThread))
{
    for (int slot = 0; slot < numSlots; ++slot)
    {
        pending[(size_t) slot].store (empty, std::memory_order_relaxed);
        seen[(size_t) slot] = false;
    }
}

ButtonStateRelay::~ButtonStateRelay() = default;

void ButtonStateRelay::post (int slot, int value) noexcept
{
    // Overwrites any value not yet delivered. A value equal to empty cannot be told apart from no
    // post.
    pending[(size_t) slot].store (value, std::memory_order_release);
}

bool ButtonStateRelay::poll()
{
    bool moving = false;

    for (int slot = 0; slot < numSlots; ++slot)
    {
        auto& waiting = pending[(size_t) slot];

        if (! seen[(size_t) slot])
        {
            // The first sighting only marks the slot; delivery waits for the next tick.
            seen[(size_t) slot] = waiting.load (std::memory_order_relaxed) != empty;
            moving = moving || seen[(size_t) slot];
            continue;
        }

        seen[(size_t) slot] = false;
        // Takes whatever value is latest by now and leaves the slot empty. The acquire pairs with
        // the release in post.
        const int value = waiting.exchange (empty, std::memory_order_acquire);
        if (value != empty)
        {
            moving = true;
            deliver (slot, value);
        }
    }

    return moving;
}
