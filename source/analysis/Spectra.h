#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>

namespace vornix
{

// Spectrum of the final output for the editor's spectral view. The audio thread
// only fills a FIFO and hands a full frame over with a release store; the
// transform, the log-frequency mapping and the display gain run on the
// message thread in a 33 ms timer.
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

    // The display gain is in decibels (the editor passes the output volume through it).
    void setDisplayGain (SampleType decibels) noexcept { displayGain.setTargetValue (decibels); }

    // Message thread: computes a frame if one is waiting; returns whether it did.
    bool processPendingFrame();

    const std::array<SampleType, scopeSize>& getScopeData() const noexcept { return scopeData; }

private:
    void timerCallback() override;
    void computeNextFrame();

    juce::SmoothedValue<SampleType> displayGain;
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
