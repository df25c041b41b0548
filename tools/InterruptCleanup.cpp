/*
 * Keeps a fixed table of temporary file paths, each guarded by an atomic state, so a handler for
 * SIGINT, SIGTERM and SIGHUP can delete them. track claims a free slot, copies the path in, then
 * marks it ready; untrack frees it again. The handler unlinks each ready path, restores the
 * default action and raises the signal again.
 */
#include "InterruptCleanup.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <limits.h>
#include <unistd.h>

namespace vornix
{

namespace
{
    // The handler may only use what is safe in a signal: fixed buffers, lock-free
    // atomics, unlink, raise. A slot's path is read only while the slot says ready.
    enum SlotState : int
    {
        freeSlot,
        writingSlot,
        readySlot
    };

    char trackedPaths[InterruptCleanup::maximumFiles][PATH_MAX] = {};
    std::atomic<int> slotStates[InterruptCleanup::maximumFiles] = {};
    static_assert (std::atomic<int>::is_always_lock_free);

    constexpr int handledSignals[] = { SIGINT, SIGTERM, SIGHUP };

    extern "C" void removeAndStop (int signalNumber)
    {
        for (int slot = 0; slot < InterruptCleanup::maximumFiles; ++slot)
            if (slotStates[slot].load() == readySlot)
                ::unlink (trackedPaths[slot]);

        std::signal (signalNumber, SIG_DFL);
        // The default action was restored first, so this raise ends the process instead of
        // entering this handler again.
        std::raise (signalNumber);
    }
} // namespace

void InterruptCleanup::install()
{
    for (const auto signalNumber : handledSignals)
        std::signal (signalNumber, removeAndStop);
}

int InterruptCleanup::track (const juce::File& temporary)
{
    const auto path = temporary.getFullPathName().toStdString();
    if (path.size() >= (size_t) PATH_MAX)
        return -1;

    for (int slot = 0; slot < maximumFiles; ++slot)
    {
        int expected = freeSlot;
        // The exchange lets only one thread claim a slot that two of them find free.
        if (! slotStates[slot].compare_exchange_strong (expected, writingSlot))
            continue;

        std::memcpy (trackedPaths[slot], path.c_str(), path.size() + 1);
        slotStates[slot].store (readySlot);
        return slot;
    }

    return -1;
}

void InterruptCleanup::untrack (int slot)
{
    if (slot >= 0 && slot < maximumFiles)
        slotStates[slot].store (freeSlot);
}

} // namespace vornix
