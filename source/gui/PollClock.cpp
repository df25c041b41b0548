#include "gui/PollClock.h"

#include <algorithm>

PollClock::Registration::Registration (Client& clientToPoll, int intervalMs) : client (clientToPoll)
{
    clock->add (client, intervalMs);
}

PollClock::Registration::~Registration()
{
    clock->remove (client);
}

void PollClock::add (Client& client, int intervalMs)
{
    // A new client is polled at the next tick, at the busy rate for a while.
    const auto now = juce::Time::getMillisecondCounterHiRes();
    entries.push_back ({ &client, intervalMs, now });
    lastMovementMs = now;
    tickMs = busyTickMs;
    if (! isTimerRunning() || getTimerInterval() != tickMs)
        startTimer (tickMs);
}

void PollClock::remove (Client& client)
{
    for (auto& entry : entries)
        if (entry.client == &client)
            entry.client = nullptr;

    // A client leaving during a tick is only marked; the tick sweeps it out.
    if (! ticking)
        sweep();
}

void PollClock::sweep()
{
    entries.erase (std::remove_if (entries.begin(), entries.end(), [] (const Entry& e) { return e.client == nullptr; }),
                   entries.end());
    if (entries.empty())
        stopTimer();
}

void PollClock::timerCallback()
{
    // Should a poll close the last client, the clock still outlives this tick.
    const juce::SharedResourcePointer<PollClock> keepAlive;
    tick (juce::Time::getMillisecondCounterHiRes());

    if (! entries.empty() && getTimerInterval() != tickMs)
        startTimer (tickMs);
}

void PollClock::tick (double nowMs)
{
    ticking = true;
    bool moved = false;

    // By index: a poll may register new clients, which join at the next tick.
    const auto count = entries.size();
    for (size_t k = 0; k < count; ++k)
    {
        if (entries[k].client == nullptr || nowMs < entries[k].dueMs)
            continue;

        // Half a busy tick of slack, so timer jitter does not skip a due poll.
        entries[k].dueMs = nowMs + entries[k].intervalMs - busyTickMs / 2.0;
        if (entries[k].client->poll())
            moved = true;
    }

    ticking = false;
    sweep();

    if (moved)
        lastMovementMs = nowMs;
    tickMs = nowMs - lastMovementMs < idleAfterMs ? busyTickMs : idleTickMs;
}
