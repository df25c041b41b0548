/*
 * Parses a byte range as XML by recursive descent into a juce::XmlElement tree. parse first cuts
 * the text at a zero byte, applies the size cap, drops a byte-order mark and checks the UTF-8, and
 * only then does a Parser walk the bytes. The Parser keeps one cursor p that only moves forward,
 * so the work is linear in the input, plus a failed flag that skipPast sets when a terminator is
 * missing. element recurses with a depth count, and a broken rule at any depth returns nullptr all
 * the way up, while unique_ptr owners free the partly built elements.
 */
#include "state/SafeXml.h"

#include "state/Utf8.h"

#include <cstring>
#include <string>
#include <vector>

namespace vornix
{

namespace
{
    // Names are ASCII only: no byte of a multi-byte character counts as a start or a name
    // character, so such names are refused.
    bool isNameStart (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }

    bool isNameChar (char c) noexcept
    {
        return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    bool isSpace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    // A cursor over [p, end) that can never step past end.
    class Parser
    {
    public:
        Parser (const char* begin, const char* finish) : p (begin), end (finish) {}

        std::unique_ptr<juce::XmlElement> document()
        {
            skipMisc();
            // The root must be an element; a doctype or any other "<!" construct before it is
            // refused.
            if (failed || ! startsWith ("<") || startsWith ("<!"))
                return nullptr;

            auto root = element (1);
            if (root == nullptr)
                return nullptr;

            skipMisc();
            // Only white space, comments and instructions may follow the root; any other byte left
            // over means failure.
            return failed || p != end ? nullptr : std::move (root);
        }

    private:
        bool startsWith (const char* text) const noexcept
        {
            const auto length = std::strlen (text);
            return (size_t) (end - p) >= length && std::memcmp (p, text, length) == 0;
        }

        void skipSpace() noexcept
        {
            while (p < end && isSpace (*p))
                ++p;
        }

        // Skips past the next occurrence of `terminator`; fails when there is none.
        void skipPast (const char* terminator) noexcept
        {
            const auto length = std::strlen (terminator);
            // The loop stops once fewer bytes remain than the terminator has, so memcmp never
            // reads past end.
            for (; (size_t) (end - p) >= length; ++p)
                if (std::memcmp (p, terminator, length) == 0)
                {
                    p += length;
                    return;
                }

            failed = true;
        }

        // White space, comments and processing instructions (the declaration among them).
        void skipMisc() noexcept
        {
            for (;;)
            {
                skipSpace();
                if (startsWith ("<!--"))
                    skipPast ("-->");
                else if (startsWith ("<?"))
                    skipPast ("?>");
                else
                    return;

                if (failed)
                    return;
            }
        }

        bool name (juce::String& result)
        {
            const auto* start = p;
            if (p >= end || ! isNameStart (*p))
                return false;

            while (p < end && isNameChar (*p))
                ++p;

            // The bytes are ASCII here, so building the string straight from them is exact.
            result = juce::String (start, (size_t) (p - start));
            return true;
        }

        bool entity (juce::String& out)
        {
            // The semicolon must lie within the 12 bytes that start at the '&'. That is enough for
            // the longest allowed form, '&#x' plus eight digits and ';' (12 bytes), so a longer or
            // unterminated reference is refused.
            const auto* semicolon = static_cast<const char*> (std::memchr (p, ';', (size_t) juce::jmin<ptrdiff_t> (end - p, 12)));
            if (semicolon == nullptr)
                return false;

            // body is the text between '&' and ';', for example "#x41" for "&#x41;".
            const std::string body (p + 1, (size_t) (semicolon - p - 1));
            p = semicolon + 1;

            if (body == "amp") out << '&';
            else if (body == "lt") out << '<';
            else if (body == "gt") out << '>';
            else if (body == "quot") out << '"';
            else if (body == "apos") out << '\'';
            else if (body.size() > 1 && body[0] == '#')
            {
                const bool hex = body[1] == 'x' || body[1] == 'X';
                const auto digits = body.substr (hex ? 2 : 1);
                const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
                // With at most eight digits stoul cannot overflow: eight hex digits reach at most
                // 0xFFFFFFFF, which the range check below then refuses.
                if (digits.empty() || digits.size() > 8 || digits.find_first_not_of (allowed) != std::string::npos)
                    return false;

                const auto code = (juce::uint32) std::stoul (digits, nullptr, hex ? 16 : 10);
                // Zero, surrogates and values above U+10FFFF are refused, which matches what
                // Utf8::isWellFormed refuses in raw text.
                if (code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                    return false;
                out << juce::String::charToString ((juce::juce_wchar) code);
            }
            else
                return false;

            return true;
        }

        bool attributeValue (juce::String& result)
        {
            if (p >= end || (*p != '"' && *p != '\''))
                return false;

            const char quote = *p++;
            juce::String value;
            const auto* run = p;

            while (p < end && *p != quote)
            {
                // A raw '<' may not appear inside an attribute value.
                if (*p == '<')
                    return false;

                if (*p == '&')
                {
                    // Runs of plain bytes are appended whole and each entity between them is
                    // decoded into value; run restarts just after the ';'.
                    value += juce::String::fromUTF8 (run, (int) (p - run));
                    if (! entity (value))
                        return false;
                    run = p;
                    continue;
                }

                ++p;
            }

            if (p >= end)
                return false;

            value += juce::String::fromUTF8 (run, (int) (p - run));
            ++p; // closing quote
            result = value;
            return true;
        }

        std::unique_ptr<juce::XmlElement> element (int depth)
        {
            // The root is depth 1, so at most maximumDepth elements can nest.
            if (depth > SafeXml::maximumDepth || ! startsWith ("<"))
                return nullptr;
            ++p;

            juce::String tag;
            if (! name (tag))
                return nullptr;

            auto result = std::make_unique<juce::XmlElement> (tag);
            int attributes = 0;

            for (;;)
            {
                const auto* beforeSpace = p;
                skipSpace();

                if (startsWith ("/>"))
                {
                    p += 2;
                    return result;
                }

                if (startsWith (">"))
                {
                    ++p;
                    break;
                }

                juce::String attribute, value;
                // An attribute must follow white space. In <a x="1"y="2"> the cursor has not moved
                // before y, so the element is refused.
                if (p == beforeSpace || ! name (attribute))
                    return nullptr;

                skipSpace();
                if (! startsWith ("="))
                    return nullptr;
                ++p;
                skipSpace();

                // The framework's element looks attributes up one by one: bounded, so
                // are the duplicate check and the append.
                if (++attributes > SafeXml::maximumAttributes || ! attributeValue (value) || result->hasAttribute (attribute))
                    return nullptr;

                result->setAttribute (juce::Identifier (attribute), value);
            }

            // Content: child elements, comments, instructions and text, up to the closing tag.
            // The framework appends a child by walking its list; prepending costs nothing,
            // so the children are kept here and prepended last to first at the end.
            std::vector<std::unique_ptr<juce::XmlElement>> children;
            for (;;)
            {
                if (p >= end)
                    return nullptr;

                if (startsWith ("</"))
                {
                    p += 2;
                    juce::String closing;
                    // The closing name must match the opening tag exactly; white space may come
                    // before '>' but not after '</'.
                    if (! name (closing) || closing != tag)
                        return nullptr;

                    skipSpace();
                    if (! startsWith (">"))
                        return nullptr;
                    ++p;

                    // Prepending from the last child to the first restores document order:
                    // children x, y, z are prepended as z, then y, then x.
                    for (auto child = children.rbegin(); child != children.rend(); ++child)
                        result->prependChildElement (child->release());
                    return result;
                }

                if (startsWith ("<!--"))
                    skipPast ("-->");
                else if (startsWith ("<?"))
                    skipPast ("?>");
                else if (startsWith ("<!"))
                    return nullptr; // CDATA and declarations: nothing we write
                else if (startsWith ("<"))
                {
                    auto child = element (depth + 1);
                    if (child == nullptr)
                        return nullptr;
                    children.push_back (std::move (child));
                }
                else
                {
                    // Text between elements carries nothing for us; it must still be well formed.
                    juce::String ignored;
                    // Text is skipped byte by byte, but each '&' must start a valid entity or the
                    // whole document fails.
                    while (p < end && *p != '<')
                    {
                        if (*p != '&')
                            ++p;
                        else if (! entity (ignored))
                            return nullptr;
                    }
                }

                // skipPast reports a missing '-->' or '?>' only through failed.
                if (failed)
                    return nullptr;
            }
        }

        const char* p;
        const char* end;
        bool failed = false;
    };
} // namespace

std::unique_ptr<juce::XmlElement> SafeXml::parse (const char* bytes, size_t size)
{
    if (bytes == nullptr || size == 0)
        return nullptr;

    // The text ends at the first zero byte, as the framework's readers treat it.
    if (const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, size)))
        size = (size_t) (zero - bytes);

    // The cap is applied after the cut at a zero byte, so bytes after a zero never count against
    // it.
    if (size > maximumSize)
        return nullptr;

    // Editors save UTF-8 with a byte-order mark; it says nothing the reader needs.
    static constexpr char byteOrderMark[] = "\xef\xbb\xbf";
    if (size >= 3 && std::memcmp (bytes, byteOrderMark, 3) == 0)
    {
        bytes += 3;
        size -= 3;
    }

    // Checking the UTF-8 before parsing means the runs later passed to String::fromUTF8 are well
    // formed. Input that held only a byte-order mark is empty at this point and is refused.
    if (size == 0 || ! Utf8::isWellFormed (bytes, size))
        return nullptr;

    return Parser (bytes, bytes + size).document();
}

} // namespace vornix
