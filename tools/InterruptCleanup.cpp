#include "InterruptCleanup.h"

#include <csignal>
#include <cstring>
#include <limits.h>
#include <unistd.h>

namespace vornix
{

namespace
{
    // The handler may only use what is safe in a signal: a fixed buffer, unlink, raise.
    char trackedPath[PATH_MAX] = {};
    volatile std::sig_atomic_t tracking = 0;

    constexpr int handledSignals[] = { SIGINT, SIGTERM, SIGHUP };

    extern "C" void removeAndStop (int signalNumber)
    {
        if (tracking != 0)
            ::unlink (trackedPath);

        std::signal (signalNumber, SIG_DFL);
        std::raise (signalNumber);
    }
} // namespace

void InterruptCleanup::install()
{
    for (const auto signalNumber : handledSignals)
        std::signal (signalNumber, removeAndStop);
}

void InterruptCleanup::track (const juce::File& temporary)
{
    tracking = 0;
    const auto path = temporary.getFullPathName().toStdString();
    if (path.size() >= sizeof (trackedPath))
        return;

    std::memcpy (trackedPath, path.c_str(), path.size() + 1);
    tracking = 1;
}

void InterruptCleanup::untrack()
{
    tracking = 0;
}

} // namespace vornix
