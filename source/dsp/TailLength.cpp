#include "dsp/TailLength.h"

#include <algorithm>
#include <cmath>

namespace vornix
{

namespace
{
    const double sixtyDecibels = std::log (1000.0);
    constexpr double pi = 3.14159265358979323846;
}

double TailLength::seconds (const Settings& settings) noexcept
{
    const double delay = settings.delayOn ? delaySeconds (settings.delaySeconds, settings.feedback) : 0.0;
    return delay + ringSeconds (settings.highPass) + ringSeconds (settings.dcBlocker) + ringSeconds (settings.lowPass);
}

double TailLength::delaySeconds (float delaySeconds, float feedback) noexcept
{
    if (! (delaySeconds > 0.0f))
        return 0.0;

    if (! (feedback < 1.0f))
        return delayCapSeconds;

    // Repeat k (from 1) sounds at k times the delay with level feedback^(k - 1).
    const double laterRepeats = feedback > 0.0f ? std::floor (sixtyDecibels / -std::log ((double) feedback)) : 0.0;
    return std::min (delayCapSeconds, (double) delaySeconds * (1.0 + laterRepeats));
}

double TailLength::ringSeconds (const Filter& filter) noexcept
{
    if (! filter.inPath)
        return 0.0;

    // The envelope of a resonance at f with quality Q falls as exp(-pi f t / Q). Below
    // 1 Hz the filters hardly touch audio, so their ring is counted as at 1 Hz.
    const double hz = std::max (1.0, (double) filter.cutoffHz);
    const double q = std::max (0.5, (double) filter.resonance);
    return q * sixtyDecibels / (pi * hz);
}

} // namespace vornix
