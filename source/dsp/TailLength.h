#pragma once

namespace vornix
{

// How long the chain keeps sounding after its input stops: the delay's repeats
// down to -60 dB plus the ring of each resonant filter in the path.
class TailLength
{
public:
    struct Filter
    {
        bool inPath;
        float cutoffHz;
        float resonance;
    };

    struct Settings
    {
        bool delayOn;
        float delaySeconds;
        float feedback;
        Filter highPass;
        Filter dcBlocker;
        Filter lowPass;
    };

    // A feedback at or near 1 would ring for ever: the repeats count for at most this long.
    static constexpr double delayCapSeconds = 60.0;

    static double seconds (const Settings& settings) noexcept;

    // Seconds until the repeats of a feedback delay fall below -60 dB, capped.
    static double delaySeconds (float delaySeconds, float feedback) noexcept;

    // Seconds until a two-pole filter's impulse response decays by 60 dB.
    static double ringSeconds (const Filter& filter) noexcept;
};

} // namespace vornix
