#include "state/ParameterState.h"

#include "state/SafeXml.h"

#include <cmath>

namespace vornix
{

juce::ValueTree ParameterState::capture (juce::AudioProcessorValueTreeState& parameters)
{
    auto state = parameters.copyState();

    for (auto child : state)
        if (auto* value = parameters.getRawParameterValue (child.getProperty ("id").toString()); value != nullptr && ! child.hasProperty ("value"))
            child.setProperty ("value", (double) value->load (std::memory_order_relaxed), nullptr);

    return state;
}

juce::ValueTree ParameterState::fromXml (const juce::XmlElement& xml, const juce::Identifier& type)
{
    if (! xml.hasTagName (type.toString()))
        return {};

    auto tree = juce::ValueTree::fromXml (xml);
    static const juce::Identifier value ("value");

    for (auto child : tree)
        if (child.hasProperty (value) && ! std::isfinite ((double) child.getProperty (value)))
            child.removeProperty (value, nullptr);

    return tree;
}

juce::MemoryBlock ParameterState::toChunk (const juce::ValueTree& state)
{
    juce::MemoryBlock chunk;
    const auto xml = state.createXml();
    if (xml == nullptr)
        return chunk;

    {
        juce::MemoryOutputStream out (chunk, false);
        out.writeInt ((int) chunkMagic);
        out.writeInt (0); // the length, filled in below
        xml->writeTo (out, juce::XmlElement::TextFormat().singleLine());
        out.writeByte (0);
    }

    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) (chunk.getSize() - chunkHeaderSize - 1));
    chunk.copyFrom (&length, 4, 4);
    return chunk;
}

juce::ValueTree ParameterState::fromChunk (const void* data, size_t size, const juce::Identifier& type)
{
    if (data == nullptr || size <= chunkHeaderSize || juce::ByteOrder::littleEndianInt (data) != chunkMagic)
        return {};

    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return {};

    const auto* text = static_cast<const char*> (data) + chunkHeaderSize;
    const auto xml = SafeXml::parse (text, juce::jmin ((size_t) length, size - chunkHeaderSize));
    return xml != nullptr ? fromXml (*xml, type) : juce::ValueTree();
}

} // namespace vornix
