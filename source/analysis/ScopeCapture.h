#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

namespace vornix
{

// Decimated rings of the final output, one per channel, for the editor's time view.
// The audio thread writes, the message thread reads without a lock; points are
// relaxed atomics, so a torn frame is at worst one stale point, never a data race.
class ScopeCapture
{
public:
    static constexpr int maxChannels = 8;
    static constexpr int ringSize = 512;
    static constexpr float windowSeconds = 0.1f;

    ScopeCapture();

    // Host samples per ring point: the window spread over the ring, at least 1.
    void setSampleRate (double sampleRate) noexcept;
    int getDecimation() const noexcept { return decimation; }

    // Records every channel of the block (at most maxChannels), one point every decimation samples.
    void capture (const juce::AudioBuffer<float>& buffer) noexcept;

    float point (int channel, int index) const noexcept
    {
        return rings[(size_t) channel][(size_t) index].load (std::memory_order_relaxed);
    }

private:
    std::array<std::array<std::atomic<float>, ringSize>, maxChannels> rings;
    int writeIndex = 0; // audio thread only
    int decimation = 1;
    int counter = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScopeCapture)
};

} // namespace vornix
