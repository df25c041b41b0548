#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vornix
{

// Parses XML that comes from outside (host state, preset files) into the
// framework's XmlElement. The framework's own parser trusts its input: a
// malformed UTF-8 lead byte makes it read past the text and some malformed
// documents make it loop for ever. This one is small and strict instead: it
// reads exactly what the framework writes (declaration, nested elements,
// quoted attributes with entities, comments, text between elements), refuses
// anything else, never reads past the bytes given and limits the nesting depth.
class SafeXml
{
public:
    static constexpr int maximumDepth = 64;

    // Our documents hold one element per parameter with two attributes each, a few
    // kilobytes in all. The caps keep a crafted document from costing a host more
    // than a few milliseconds: parsing is linear in the size, which is bounded.
    static constexpr size_t maximumSize = 256 * 1024;
    static constexpr int maximumAttributes = 32;

    // The text ends at the first zero byte or after `size` bytes; nullptr when the
    // bytes are not well-formed UTF-8, not a well-formed document or over a cap.
    // A leading UTF-8 byte-order mark is skipped.
    static std::unique_ptr<juce::XmlElement> parse (const char* bytes, size_t size);
};

} // namespace vornix
