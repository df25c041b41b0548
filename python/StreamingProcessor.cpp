/*
 * Holds one processor for the Python module and drives it a block at a time. `install` wires a
 * processor's buses and play head and builds the `OfflineRenderer` through which parameters are
 * set. `restart` replaces a processor that has run with a fresh one holding its state, then
 * prepares it. Each call to `nextBlock` hands out the shared buffer; `processNextBlock` runs it
 * and advances `position`, which `setTransport` and each block pass to the play head so the
 * transport goes on from call to call.
 */
#include "StreamingProcessor.h"

#include "state/FactoryPresets.h"
#include "state/PresetFile.h"

#include <limits>

namespace vornix
{

StreamingProcessor::StreamingProcessor (double sampleRateToUse, int numChannelsToUse, int blockSizeToUse)
    : sampleRate (sampleRateToUse), numChannels (numChannelsToUse), blockSize (blockSizeToUse),
      buffer (numChannelsToUse, blockSizeToUse)
{
    // `hasRun` is still false here, so `restart` only prepares the processor just installed
    // instead of replacing it.
    install (std::make_unique<QuorAudioPluginProcessor>());
    restart();
}

StreamingProcessor::~StreamingProcessor()
{
    // Members are destroyed in reverse order, so `playHead` goes before `processor`; clearing the
    // pointer keeps the processor from holding it once it is gone.
    processor->releaseResources();
    processor->setPlayHead (nullptr);
}

void StreamingProcessor::install (std::unique_ptr<QuorAudioPluginProcessor> replacement)
{
    juce::AudioProcessor::BusesLayout layout;
    // Input and output get the same set, which is what `isBusesLayoutSupported` demands of the
    // main buses.
    layout.inputBuses.add (OfflineRenderer::channelSetFor (numChannels));
    layout.outputBuses.add (OfflineRenderer::channelSetFor (numChannels));
    replacement->setBusesLayout (layout);
    // Null until `setTransport` has made a play head.
    replacement->setPlayHead (playHead.get());

    // The old renderer is destroyed here while the old processor it refers to is still alive; the
    // processor is only replaced on the next line.
    renderer = std::make_unique<OfflineRenderer> (*replacement);
    processor = std::move (replacement);
    hasRun = false;
}

juce::Result StreamingProcessor::setParameter (const juce::String& id, float value, juce::String& warning)
{
    return renderer->setParameter (id, value, warning);
}

std::optional<float> StreamingProcessor::getParameter (const juce::String& id) const
{
    // An unknown ID gives a null pointer and so an empty result.
    if (const auto* value = processor->parameters.getRawParameterValue (id))
        return value->load();

    return std::nullopt;
}

bool StreamingProcessor::loadFactoryPreset (const juce::String& name)
{
    const int index = FactoryPresets::indexOf (name);
    if (index < 0)
        return false;

    FactoryPresets::apply (index, *processor);
    return true;
}

bool StreamingProcessor::loadPresetFile (const juce::File& file)
{
    return PresetFile::load (processor->parameters, file);
}

juce::MemoryBlock StreamingProcessor::getState()
{
    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    return chunk;
}

bool StreamingProcessor::setState (const void* data, size_t size)
{
    // `applyState` takes an int, so a larger chunk is refused rather than having its size wrap.
    return size <= (size_t) std::numeric_limits<int>::max() && processor->applyState (data, (int) size);
}

void StreamingProcessor::setTransport (std::optional<double> bpm, std::optional<juce::AudioPlayHead::TimeSignature> signature)
{
    tempo = bpm;
    timeSignature = signature;

    // As in the renderer, the transport always plays (120 BPM and 4/4 unless told otherwise).
    playHead = std::make_unique<RenderPlayHead> (sampleRate, tempo.value_or (120.0),
                                                 timeSignature.value_or (juce::AudioPlayHead::TimeSignature {}));
    // The new play head starts where the stream stands, so changing the tempo mid-stream does not
    // send the transport back to 0.
    playHead->setSamplePosition (position);

    processor->setPlayHead (playHead.get());
}

void StreamingProcessor::restart()
{
    if (hasRun)
    {
        const auto settings = getState();
        auto fresh = std::make_unique<QuorAudioPluginProcessor>();
        // The chunk comes from this processor's own `getState`, so it should always apply.
        const bool restored = fresh->applyState (settings.getData(), (int) settings.getSize());
        jassertquiet (restored);
        install (std::move (fresh));
    }

    // `prepareToPlay` ends in `reset`, which starts the chain from the current settings.
    position = 0;
    processor->setNonRealtime (true);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
}

juce::AudioBuffer<float>& StreamingProcessor::nextBlock (int length)
{
    jassert (length > 0 && length <= blockSize);
    // With reallocation avoided and `length` at most the block size, this only narrows the buffer
    // allocated at construction; for example, a last chunk of 100 samples with a block size of 512
    // gives a 100-sample view.
    buffer.setSize (numChannels, length, false, false, true);
    buffer.clear();
    return buffer;
}

void StreamingProcessor::processNextBlock()
{
    if (playHead != nullptr)
        playHead->setSamplePosition (position);

    processor->processBlock (buffer, midi);
    // Two full blocks of 512 leave `position` at 1024, which the next block's play head reports.
    position += buffer.getNumSamples();
    hasRun = true;
}

} // namespace vornix
