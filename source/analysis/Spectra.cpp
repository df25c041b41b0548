/*
 * Turns output samples into a 512-point log-frequency display: the audio thread collects
 * 2048-sample frames and hands one over through an atomic flag, and the message thread windows,
 * transforms and maps it to levels scaled by the display gain. While the flag is set the audio
 * thread leaves the frame buffer alone; clearing it after computing gives the buffer back.
 */
#include "analysis/Spectra.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vornix
{

template <typename SampleType>
Spectra<SampleType>::Spectra()
{
    displayGain.reset (0);

    for (int i = 0; i < scopeSize; ++i)
    {
        // Skewed so the low bins get most of the points, as the ear hears them.
        const auto skew = SampleType (1) - std::exp (std::log (SampleType (1) - SampleType (i) / SampleType (scopeSize))
                                                     * SampleType (0.2));
        // Point 0 shows bin 0 and point 256 shows bin 132, as 1 - 0.5^0.2 is about 0.129 of 1024.
        pointBins[(size_t) i] = juce::jlimit (0, fftSize / 2, (int) (skew * SampleType (fftSize) * SampleType (0.5)));
    }
}

template <typename SampleType>
void Spectra<SampleType>::pushNextSampleIntoFifo (SampleType sample) noexcept
{
    pushSamples (&sample, 1);
}

template <typename SampleType>
void Spectra<SampleType>::pushSamples (const SampleType* samples, int count) noexcept
{
    while (count > 0)
    {
        if (fifoIndex == fftSize)
        {
            // Acquire pairs with the view's release after computing, so fftData is written only
            // once the view is done with it.
            if (! nextFFTBlockReady.load (std::memory_order_acquire))
            {
                // The transform works in place over twice fftSize, so the upper half is zeroed
                // too.
                std::fill (fftData.begin(), fftData.end(), SampleType (0));
                std::copy (fifo.begin(), fifo.end(), fftData.begin());
                nextFFTBlockReady.store (true, std::memory_order_release);
            }

            fifoIndex = 0;
        }

        const int n = std::min (count, fftSize - fifoIndex);
        std::copy (samples, samples + n, fifo.begin() + fifoIndex);
        fifoIndex += n;
        samples += n;
        count -= n;
    }
}

template <typename SampleType>
bool Spectra<SampleType>::processPendingFrame()
{
    if (! nextFFTBlockReady.load (std::memory_order_acquire))
        return false;

    computeNextFrame();
    nextFFTBlockReady.store (false, std::memory_order_release);
    return true;
}

template <typename SampleType>
void Spectra<SampleType>::computeNextFrame()
{
    window.multiplyWithWindowingTable (fftData.data(), (size_t) fftSize);
    fft.performFrequencyOnlyForwardTransform (fftData.data());

    const auto minDb = SampleType (-100);
    // About 66.2 dB for 2048 points, taken off each level before clamping to -100..0 dB.
    const auto normalisationDb = SampleType (20) * std::log10 (SampleType (fftSize));
    displayGain.setTargetValue (displayGainTarget.load (std::memory_order_relaxed));

    // The gain in decibels rarely moves within a frame: its power of ten is worked out only when it does.
    auto lastDecibels = std::numeric_limits<SampleType>::quiet_NaN();
    auto gain = SampleType (0);

    for (int i = 0; i < scopeSize; ++i)
    {
        const auto magnitude = fftData[(size_t) pointBins[(size_t) i]];

        auto level = magnitude > SampleType (0) ? juce::jmax (minDb, SampleType (20) * std::log10 (magnitude)) : minDb;
        level = juce::jlimit (minDb, SampleType (0), level - normalisationDb);

        // Maps -100 dB to 0 and 0 dB to 1; -50 dB gives 0.5.
        const auto y = (level - minDb) / -minDb;
        const auto g = displayGain.getNextValue();
        if (! (g == lastDecibels))
        {
            lastDecibels = g;
            // For example -6 dB gives about 0.5; -100 dB or below shows nothing.
            gain = g > minDb ? std::pow (SampleType (10), g / SampleType (20)) : SampleType (0);
        }
        scopeData[(size_t) i] = gain * y;
    }
}

template class Spectra<float>;

} // namespace vornix
