#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vornix
{

// Parses XML that comes from outside (host state, preset files). The framework's
// parser walks UTF-8 by trusting lead bytes, so a malformed sequence near the end
// makes it read past the text: bytes that are not well-formed UTF-8 are refused
// before they reach it.
class SafeXml
{
public:
    // The text ends at the first zero byte or after `size` bytes; nullptr when the
    // bytes are not UTF-8 or not XML.
    static std::unique_ptr<juce::XmlElement> parse (const char* bytes, size_t size);

    static bool isWellFormedUtf8 (const char* bytes, size_t size) noexcept;
};

} // namespace vornix
