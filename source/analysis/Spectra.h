#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>

namespace vornix
{

// Spectrum of the final output for the editor's spectral view. The audio thread
// only fills a FIFO, hands a full frame over with a release store and stores the
// display gain in an atomic; the transform, the log-frequency mapping and the
// display gain's smoothing run on the message thread in a 33 ms timer.
template <typename SampleType>
class Spectra : private juce::Timer
{
public:
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int scopeSize = 512;

    Spectra();
    ~Spectra() override;

    // Audio thread: one store per sample; a frame waiting for the timer drops new frames.
    void pushNextSampleIntoFifo (SampleType sample) noexcept;

    // Any thread: the display gain in decibels; the processor hands the output
    // volume over at every block. The next computed frame glides to it.
    void setDisplayGain (SampleType decibels) noexcept { displayGainTarget.store (decibels, std::memory_order_relaxed); }

    // Message thread: computes a frame if one is waiting; returns whether it did.
    bool processPendingFrame();

    const std::array<SampleType, scopeSize>& getScopeData() const noexcept { return scopeData; }

private:
    void timerCallback() override;
    void computeNextFrame();

    std::atomic<SampleType> displayGainTarget { SampleType (0) };
    juce::SmoothedValue<SampleType> displayGain; // message thread only
    juce::dsp::FFT fft { fftOrder };
    juce::dsp::WindowingFunction<SampleType> window { (size_t) fftSize,
                                                      juce::dsp::WindowingFunction<SampleType>::hann };
    std::array<SampleType, fftSize> fifo {};
    std::array<SampleType, 2 * fftSize> fftData {};
    int fifoIndex = 0;
    std::atomic<bool> nextFFTBlockReady { false };
    std::array<SampleType, scopeSize> scopeData {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Spectra)
};

} // namespace vornix
