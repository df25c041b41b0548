#include "state/ParameterState.h"

#include "state/EditorScale.h"
#include "state/ParameterTable.h"
#include "state/SafeXml.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace vornix
{

namespace
{
    const juce::Identifier parameterTag ("PARAM");
    const juce::Identifier idProperty ("id");
    const juce::Identifier valueProperty ("value");

    // A decimal number written out in full ("5", "-1.5e3"), finite as a double;
    // "abc", "1.5x", "0x10", "nan" and "1e999" are not.
    std::optional<double> finiteNumber (const juce::String& text)
    {
        const auto utf8 = text.trim().toStdString();
        if (utf8.empty() || utf8.find_first_not_of ("0123456789+-.eE") != std::string::npos)
            return std::nullopt;

        char* end = nullptr;
        const double value = std::strtod (utf8.c_str(), &end);
        if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
            return std::nullopt;

        return value;
    }

    size_t indexOf (const ParameterSpec& row) noexcept
    {
        return (size_t) (&row - ParameterTable::rows().data());
    }
} // namespace

juce::ValueTree ParameterState::capture (juce::AudioProcessorValueTreeState& parameters)
{
    const auto state = parameters.copyState();
    juce::ValueTree result (state.getType());

    // Each known parameter once, in the table's order, whatever the tree picked up.
    for (const auto& row : ParameterTable::rows())
    {
        juce::var value = state.getChildWithProperty (idProperty, row.id).getProperty (valueProperty);
        if (value.isVoid())
            if (const auto* raw = parameters.getRawParameterValue (row.id))
                value = (double) raw->load (std::memory_order_relaxed);

        // A host may have set NaN; what is saved must load again.
        if (! std::isfinite ((double) value))
            value = (double) row.defaultValue;

        result.appendChild (juce::ValueTree (parameterTag, { { idProperty, row.id }, { valueProperty, value } }), nullptr);
    }

    return result;
}

juce::ValueTree ParameterState::fromXml (const juce::XmlElement& xml, const juce::Identifier& type)
{
    if (! xml.hasTagName (type.toString()))
        return {};

    // Unknown IDs and repeats (the first counts, as the parameters would read it) are
    // dropped, so what is saved later holds each known parameter once.
    juce::ValueTree tree (type);
    std::array<bool, numParameters> seen {};

    for (const auto* child : xml.getChildIterator())
    {
        const auto* row = ParameterTable::find (child->getStringAttribute (idProperty));
        if (row == nullptr || seen[indexOf (*row)])
            continue;

        seen[indexOf (*row)] = true;
        juce::ValueTree parameter (parameterTag, { { idProperty, row->id } });

        if (const auto value = finiteNumber (child->getStringAttribute (valueProperty)))
            parameter.setProperty (valueProperty, *value, nullptr);

        tree.appendChild (parameter, nullptr);
    }

    // The editor's size rides on the root beside the parameters; EditorScale reads and limits it.
    if (const auto scale = EditorScale::attribute.toString(); xml.hasAttribute (scale))
        tree.setProperty (EditorScale::attribute, xml.getStringAttribute (scale), nullptr);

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
