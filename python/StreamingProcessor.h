#pragma once

#include "OfflineRenderer.h"
#include "PluginProcessor.h"
#include "RenderPlayHead.h"

#include <memory>
#include <optional>

namespace vornix
{

// The processor as the Python module drives it: one sample rate, channel count
// and block size for its life, settings applied as the renderer applies them,
// and audio run in blocks under a transport that goes on from call to call
// until the stream is started again. A new start sounds as a new render: a
// processor that has run is replaced by a fresh one holding its settings, since
// preparing a used one again keeps ramps where they ended.
class StreamingProcessor
{
public:
    StreamingProcessor (double sampleRate, int numChannels, int blockSize);
    ~StreamingProcessor();

    double getSampleRate() const noexcept { return sampleRate; }
    int getNumChannels() const noexcept { return numChannels; }
    int getBlockSize() const noexcept { return blockSize; }

    // Raw units; a value outside the range is clamped and `warning` says so.
    juce::Result setParameter (const juce::String& id, float value, juce::String& warning);
    std::optional<float> getParameter (const juce::String& id) const;

    // False, changing nothing, for a name that is no built-in preset.
    bool loadFactoryPreset (const juce::String& name);
    // False, changing nothing, for a file that is not a preset.
    bool loadPresetFile (const juce::File& file);

    juce::MemoryBlock getState();
    // False, changing nothing, for bytes that are not a state chunk.
    bool setState (const void* data, size_t size);

    // The processor always has a running transport, as in the renderer: 120 bpm and
    // 4/4 stand in for what is not given (empty getters say it was not given).
    void setTransport (std::optional<double> bpm, std::optional<juce::AudioPlayHead::TimeSignature> signature);
    std::optional<double> getTempo() const noexcept { return tempo; }
    std::optional<juce::AudioPlayHead::TimeSignature> getTimeSignature() const noexcept { return timeSignature; }

    // Puts the processor and the transport where a new render begins.
    void restart();

    // The next block, cleared, `length` samples long (at most the block size); fill
    // it with input, run it with processNextBlock, and read the output from it.
    juce::AudioBuffer<float>& nextBlock (int length);
    void processNextBlock();

private:
    const double sampleRate;
    const int numChannels;
    const int blockSize;

    void install (std::unique_ptr<QuorAudioPluginProcessor> replacement);

    std::unique_ptr<QuorAudioPluginProcessor> processor;
    std::unique_ptr<OfflineRenderer> renderer;
    bool hasRun = false;
    std::optional<double> tempo;
    std::optional<juce::AudioPlayHead::TimeSignature> timeSignature;
    std::unique_ptr<RenderPlayHead> playHead;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    juce::int64 position = 0;
};

} // namespace vornix
