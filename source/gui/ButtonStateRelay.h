#pragma once

#include "gui/PollClock.h"

#include <atomic>
#include <functional>
#include <limits>
#include <memory>

// Brings the button changes that parameter listeners ask for to the message
// thread. Listeners run on whichever thread changed the parameter, the audio
// thread included (hosts apply automation there), so posting is a single atomic
// store: no allocation, no lock. The poll clock's ticks on the message thread
// hand a value on at the tick after the one that first saw it. That delay matters: the button's
// ButtonAttachment hears the same change and flips the button with a click
// notification, which the panels rely on; a silent toggle made before it would
// leave the attachment nothing to flip. Per slot only the latest value counts.
class ButtonStateRelay : private PollClock::Client
{
public:
    using Deliver = std::function<void (int slot, int value)>;

    ButtonStateRelay (int numSlots, Deliver deliverOnMessageThread);
    ~ButtonStateRelay() override;

    // Any thread.
    void post (int slot, int value) noexcept;

private:
    static constexpr int empty = std::numeric_limits<int>::min();

    bool poll() override;

    int numSlots;
    std::unique_ptr<std::atomic<int>[]> pending;
    std::unique_ptr<bool[]> seen; // message thread only
    Deliver deliver;
    PollClock::Registration registration { *this, PollClock::busyTickMs };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonStateRelay)
};
