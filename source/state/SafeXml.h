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

    // The text ends at the first zero byte or after `size` bytes; nullptr when the
    // bytes are not well-formed UTF-8 or not a well-formed document.
    static std::unique_ptr<juce::XmlElement> parse (const char* bytes, size_t size);
};

} // namespace vornix
