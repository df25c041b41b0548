#pragma once

#include <juce_events/juce_events.h>

#include <vector>

// One timer for all the periodic polls of the open editors. The framework's
// timer thread and the message thread wake for the due time of every timer, and
// the editor's score of timers, out of phase with each other, woke them several
// hundred times a second with nothing to show. Polls registered here run
// together on one tick. While any poll reports movement the clock ticks about
// sixty times a second; half a second after the last, it ticks ten times a
// second, so an idle editor costs little yet notices a change within one slow
// tick. The clock runs while anything is registered. Message thread only.
class PollClock : private juce::Timer
{
public:
    static constexpr int busyTickMs = 17;
    static constexpr int idleTickMs = 100;
    static constexpr double idleAfterMs = 500.0;

    class Client
    {
    public:
        virtual ~Client() = default;
        // Returns whether anything moved or waits: content changed, a value pending, a control held.
        virtual bool poll() = 0;
    };

    // Keeps a client polled about every intervalMs (at most once a tick) for as long as it lives.
    class Registration
    {
    public:
        Registration (Client&, int intervalMs);
        ~Registration();

    private:
        juce::SharedResourcePointer<PollClock> clock;
        Client& client;

        JUCE_DECLARE_NON_COPYABLE (Registration)
    };

    PollClock() = default;

    // One tick at this time in milliseconds (the timer passes the real time; tests their own).
    void tick (double nowMs);

    // The tick interval the clock runs at now.
    int currentTickMs() const noexcept { return tickMs; }

private:
    struct Entry
    {
        Client* client;
        int intervalMs;
        double dueMs;
    };

    void add (Client&, int intervalMs);
    void remove (Client&);
    void timerCallback() override;
    void sweep();

    std::vector<Entry> entries;
    int tickMs = busyTickMs;
    double lastMovementMs = 0.0;
    bool ticking = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PollClock)
};
