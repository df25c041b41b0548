#pragma once

#include "state/ParameterTable.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

namespace vornix
{

// The seven control-rate LFOs: oscillators ticking once every controlInterval
// host samples, their latest outputs and the hysteresis view the editor shows.
// The three waveform tables are built once, so choosing a waveform on the audio
// thread only switches an index.
class LfoBank
{
public:
    static constexpr int numWaveforms = 3;
    static constexpr size_t tablePoints = 128;
    static constexpr float controlInterval = 10.0f;

    LfoBank();

    // Oscillators run at hostSampleRate / controlInterval; starts each on the sine at 0.1 Hz.
    void prepare (double hostSampleRate, int maximumBlockSize);
    void reset();
    void resetPhase (int lfo) noexcept;

    // Choices outside 0..2 leave the waveform (and the activity view) unchanged.
    void selectWaveform (int lfo, int choice) noexcept;
    void setFrequency (int lfo, float hz) noexcept;

    // Walks the countdown across the block; returns how many ticks fall in it.
    int countTicks (int numSamples) noexcept;

    // Samples up to and including the one after which the next tick falls.
    int samplesToNextTick() const noexcept { return (int) controlCountdown; }

    // One control tick: every oscillator advances and stores its output.
    void tick() noexcept;

    // An inactive LFO is held at phase 0 with its indicator off.
    void hold (int lfo) noexcept;

    float value (int lfo) const noexcept { return values[(size_t) lfo]; }
    int activity (int lfo) const noexcept { return activities[(size_t) lfo].load (std::memory_order_relaxed); }
    int waveform (int lfo) const noexcept { return waveforms[(size_t) lfo].load (std::memory_order_relaxed); }

    // Any thread: records a choice for waveform() without touching the oscillator,
    // which selectWaveform sets on the audio thread. Out-of-range indices are ignored.
    void storeWaveform (int lfo, int choice) noexcept
    {
        if (lfo >= 0 && lfo < numLfos)
            waveforms[(size_t) lfo].store (choice, std::memory_order_relaxed);
    }

private:
    static float waveformShape (int choice, float x) noexcept;

    std::array<juce::dsp::LookupTableTransform<float>, numWaveforms> tables;
    std::array<juce::dsp::Oscillator<float>, numLfos> oscillators;
    std::array<int, numLfos> tableIndex {};
    std::array<float, numLfos> values {};
    std::array<std::atomic<int>, numLfos> activities {};
    std::array<std::atomic<int>, numLfos> waveforms {};
    juce::int64 controlCountdown = 10;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoBank)
};

} // namespace vornix
