#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vornix
{

// The parameter tree as it goes out to and comes back from outside (a host's
// state chunk, a preset file).
class ParameterState
{
public:
    // A host's chunk is the framework's binary XML wrapper: this magic ("VC2!"
    // little-endian), the text's length as a little-endian 32-bit number, the XML
    // text on one line, one zero byte.
    static constexpr juce::uint32 chunkMagic = 0x21324356;
    static constexpr size_t chunkHeaderSize = 8;

    // Every known parameter once, in the table's order, with its current value. The
    // tree is copied under its lock with the changed values flushed into it; a
    // parameter that has not moved since the tree was replaced has no value there yet
    // and takes it from its atomic. A value that is not finite (a host sent NaN) is
    // saved as the parameter's default.
    static juce::ValueTree capture (juce::AudioProcessorValueTreeState& parameters);

    // The known parameters of a document, each once (the first entry counts). A value
    // that is not a finite decimal number ("abc", "nan", "inf", "1e999") is dropped,
    // so that parameter returns to its default instead of reaching the host and the
    // audio path as garbage, NaN or infinity.
    // An invalid tree when the element's tag is not `type`.
    static juce::ValueTree fromXml (const juce::XmlElement& xml, const juce::Identifier& type);

    // The chunk for this tree; empty when the tree yields no XML.
    static juce::MemoryBlock toChunk (const juce::ValueTree& state);

    // The tree a chunk holds, or an invalid tree when it is not a usable chunk. A
    // length field beyond the bytes present reads what is present.
    static juce::ValueTree fromChunk (const void* data, size_t size, const juce::Identifier& type);
};

} // namespace vornix
