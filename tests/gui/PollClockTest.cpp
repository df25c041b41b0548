// The editors' shared poll clock: clients polled at their own intervals on its
// ticks, fast while something moves and slow once all keeps still. Ticks are
// driven by hand with simulated times.
#include "gui/PollClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
struct Client : PollClock::Client
{
    std::function<bool()> onPoll = [] { return false; };
    int polls = 0;

    bool poll() override
    {
        ++polls;
        return onPoll();
    }
};
} // namespace

TEST (PollClock, PollsEachClientAtItsInterval)
{
    Client everyTick, everyFifty;
    const PollClock::Registration fast (everyTick, PollClock::busyTickMs);
    const PollClock::Registration slow (everyFifty, 50);
    const juce::SharedResourcePointer<PollClock> clock;

    // Ticks a little late or early, as a timer delivers them.
    double now = juce::Time::getMillisecondCounterHiRes();
    for (int tick = 0; tick < 60; ++tick)
        clock->tick (now += PollClock::busyTickMs + (tick % 2 == 0 ? 1.5 : -1.5));

    EXPECT_EQ (everyTick.polls, 60);
    EXPECT_NEAR (everyFifty.polls, 20, 1);
}

TEST (PollClock, TicksFastWhileAnythingMovesAndSlowlyOnceAllKeepsStill)
{
    Client client;
    bool moving = false;
    client.onPoll = [&moving] { return moving; };
    const PollClock::Registration registration (client, PollClock::busyTickMs);
    const juce::SharedResourcePointer<PollClock> clock;
    double now = juce::Time::getMillisecondCounterHiRes();

    // A new client starts the clock fast; with nothing moving it slows after a while.
    EXPECT_EQ (clock->currentTickMs(), PollClock::busyTickMs);
    clock->tick (now += PollClock::idleAfterMs / 2.0);
    EXPECT_EQ (clock->currentTickMs(), PollClock::busyTickMs);
    clock->tick (now += PollClock::idleAfterMs);
    EXPECT_EQ (clock->currentTickMs(), PollClock::idleTickMs);

    // One poll that reports movement brings the fast ticks back at once.
    moving = true;
    clock->tick (now += PollClock::idleTickMs);
    EXPECT_EQ (clock->currentTickMs(), PollClock::busyTickMs);
    moving = false;
    clock->tick (now += PollClock::busyTickMs);
    EXPECT_EQ (clock->currentTickMs(), PollClock::busyTickMs);
    clock->tick (now += PollClock::idleAfterMs);
    EXPECT_EQ (clock->currentTickMs(), PollClock::idleTickMs);
}

TEST (PollClock, AClientClosedDuringATickIsNotPolledAgain)
{
    Client closer, closed;
    auto closedRegistration = std::make_unique<PollClock::Registration> (closed, PollClock::busyTickMs);
    const PollClock::Registration closerRegistration (closer, PollClock::busyTickMs);
    // Registered after the one it closes, so the closed one has been polled in this tick already;
    // a second client closed before its turn must be skipped.
    Client later;
    auto laterRegistration = std::make_unique<PollClock::Registration> (later, PollClock::busyTickMs);
    closer.onPoll = [&]
    {
        closedRegistration.reset();
        laterRegistration.reset();
        return false;
    };

    const juce::SharedResourcePointer<PollClock> clock;
    double now = juce::Time::getMillisecondCounterHiRes();
    clock->tick (now += PollClock::busyTickMs);
    clock->tick (now += PollClock::busyTickMs);

    EXPECT_EQ (closed.polls, 1);
    EXPECT_EQ (later.polls, 0);
    EXPECT_EQ (closer.polls, 2);
}
