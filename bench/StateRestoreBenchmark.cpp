// What a crafted host chunk costs to restore: the XML reader, the tree built from
// it and the parameters' update, as a host's state call runs them. Each input is
// made to fill a given number of bytes with the most of one thing: attributes on
// one element, empty children, or copies of a known parameter.
#include "PluginProcessor.h"
#include "state/ParameterState.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
    enum Kind
    {
        realChunk,
        manyAttributes,
        manyChildren,
        repeatedParameters
    };

    juce::MemoryBlock craftedChunk (Kind kind, size_t bytes)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><vrak";
        const std::string closing = kind == manyAttributes ? "/>" : "</vrak>";
        if (kind != manyAttributes)
            text += ">";

        for (int i = 0; text.size() + closing.size() < bytes; ++i)
        {
            if (kind == manyAttributes)
                text += " a" + std::to_string (i) + "=\"\"";
            else if (kind == manyChildren)
                text += "<P/>";
            else
                text += "<PARAM id=\"drive_parameter\" value=\"" + std::to_string (i % 100) + "\"/>";
        }
        text += closing;

        juce::MemoryBlock chunk;
        juce::MemoryOutputStream out (chunk, false);
        out.writeInt ((int) vornix::ParameterState::chunkMagic);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        return chunk;
    }

    void BM_RestoreState (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        QuorAudioPluginProcessor processor;
        const auto kind = (Kind) state.range (0);

        juce::MemoryBlock chunk;
        if (kind == realChunk)
            processor.getStateInformation (chunk);
        else
            chunk = craftedChunk (kind, (size_t) state.range (1));

        for (auto _ : state)
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

        state.counters["bytes"] = (double) chunk.getSize();
    }
} // namespace

BENCHMARK (BM_RestoreState)
    ->ArgNames ({ "kind", "bytes" })
    ->Args ({ realChunk, 0 })
    ->Args ({ manyAttributes, 64 * 1024 })
    ->Args ({ manyAttributes, 250 * 1024 })
    ->Args ({ manyAttributes, 900 * 1024 })
    ->Args ({ manyChildren, 64 * 1024 })
    ->Args ({ manyChildren, 250 * 1024 })
    ->Args ({ repeatedParameters, 250 * 1024 })
    ->Unit (benchmark::kMillisecond);
