/*
 * Runs low-rate oscillators that read shared lookup tables and step once per control interval of
 * host samples. countTicks() counts the steps a host block spans, and tick() takes one step of
 * every oscillator. Each oscillator finds its table through tableIndex at every step, so
 * selectWaveform() changes the shape live.
 */
#include "dsp/LfoBank.h"

#include <cmath>

namespace vornix
{

LfoBank::LfoBank()
{
    const auto pi = juce::MathConstants<float>::pi;

    for (int choice = 0; choice < numWaveforms; ++choice)
        tables[(size_t) choice].initialise ([choice] (float x) { return waveformShape (choice, x); },
                                            -pi, pi, tablePoints);

    for (size_t k = 0; k < oscillators.size(); ++k)
        oscillators[k].initialise ([this, k] (float x) { return tables[(size_t) tableIndex[k]] (x); });
}

float LfoBank::waveformShape (int choice, float x) noexcept
{
    switch (choice)
    {
        case 1:  return x <= 0.5f ? 0.999f : -0.999f;
        case 2:  return std::tanh (x);
        default: return std::sin (x);
    }
}

void LfoBank::prepare (double hostSampleRate, int maximumBlockSize)
{
    // The oscillators are prepared at the host rate divided by the control interval, so
    // frequencies stay in hertz while tick() runs once per interval.
    const juce::dsp::ProcessSpec spec { hostSampleRate / controlInterval,
                                        (juce::uint32) juce::jmax (1, maximumBlockSize), 1 };

    for (size_t k = 0; k < oscillators.size(); ++k)
    {
        oscillators[k].prepare (spec);
        selectWaveform ((int) k, 0);
        oscillators[k].setFrequency (0.1f);
    }
}

void LfoBank::reset()
{
    for (auto& oscillator : oscillators)
        oscillator.reset();
}

void LfoBank::resetPhase (int lfo) noexcept
{
    if (lfo >= 0 && lfo < numLfos)
        oscillators[(size_t) lfo].reset();
}

void LfoBank::selectWaveform (int lfo, int choice) noexcept
{
    const auto k = (size_t) lfo;
    // An out-of-range choice is still recorded but keeps the table in use. The activity flag is
    // set above 0.5, cleared below -0.5, and otherwise left unchanged.
    waveforms[k].store (choice, std::memory_order_relaxed);

    if (choice < 0 || choice >= numWaveforms)
        return;

    tableIndex[k] = choice;

    if (values[k] > 0.5f)
        activities[k].store (1, std::memory_order_relaxed);
    else if (values[k] < -0.5f)
        activities[k].store (0, std::memory_order_relaxed);
}

void LfoBank::setFrequency (int lfo, float hz) noexcept
{
    oscillators[(size_t) lfo].setFrequency (hz);
}

int LfoBank::countTicks (int numSamples) noexcept
{
    int ticks = 0;
    auto samplesLeft = (juce::int64) numSamples;

    while (samplesLeft > 0)
    {
        // With 10 samples left and an interval of 32, a 64-sample block ticks at 10 and 42,
        // leaving 10.
        const auto chunk = std::min (controlCountdown, samplesLeft);
        controlCountdown -= chunk;
        samplesLeft -= chunk;

        if (controlCountdown == 0)
        {
            controlCountdown = (juce::int64) controlInterval;
            ++ticks;
        }
    }

    return ticks;
}

void LfoBank::tick() noexcept
{
    for (size_t k = 0; k < oscillators.size(); ++k)
        values[k] = oscillators[k].processSample (0.0f);
}

void LfoBank::hold (int lfo) noexcept
{
    activities[(size_t) lfo].store (0, std::memory_order_relaxed);
    oscillators[(size_t) lfo].reset();
}

} // namespace vornix
