// The reader for XML from outside: strict UTF-8, what the framework writes, nothing else.
#include "state/SafeXml.h"
#include "state/Utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST (SafeXml, RefusesMalformedUtf8AndKeepsWellFormedText)
{
    // Each byte string goes to both the standalone UTF-8 validator and the parser, and both must
    // give the same verdict.
    struct Case { const char* bytes; bool wellFormed; };
    const Case cases[] = {
        { "<a b=\"plain\"/>", true },
        { "<a b=\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8\"/>", true },
        { "<a b=\"\xff\"/>", false },        // not a lead byte
        { "<a b=\"\xc3\"/>", false },        // lead without its continuation
        { "<a b=\"\xc0\xaf\"/>", false },    // overlong
        { "<a b=\"\xed\xa0\x80\"/>", false }, // surrogate
        { "<a/>\xe2\x82", false },           // cut at the end
    };

    for (const auto& c : cases)
    {
        // Using strlen is sound here because none of the byte strings holds an embedded zero byte.
        const auto size = std::strlen (c.bytes);
        EXPECT_EQ (vornix::Utf8::isWellFormed (c.bytes, size), c.wellFormed) << c.bytes;
        EXPECT_EQ (vornix::SafeXml::parse (c.bytes, size) != nullptr, c.wellFormed) << c.bytes;
    }
}

TEST (SafeXml, ReadsWhatTheFrameworkWritesInBothLayouts)
{
    juce::XmlElement root ("vrak");
    auto* child = root.createNewChildElement ("PARAM");
    child->setAttribute ("id", "drive_parameter");
    child->setAttribute ("value", 42.5);
    auto* odd = root.createNewChildElement ("PARAM");
    // Quotes, ampersand, angle brackets, tab and newline all have to be escaped by the writer, so
    // the parser must undo each escape exactly.
    odd->setAttribute ("id", "text \"quoted\" & <angled> 'single'\ttab\nline caf\xc3\xa9");

    // The single-line layout and the default indented layout differ only in the whitespace between
    // elements, and both must parse back to the same tree.
    for (const auto& format : { juce::XmlElement::TextFormat().singleLine(), juce::XmlElement::TextFormat() })
    {
        const auto text = root.toString (format);
        const auto utf8 = text.toStdString();
        auto parsed = vornix::SafeXml::parse (utf8.data(), utf8.size());
        ASSERT_NE (parsed, nullptr) << text;
        // Passing false to isEquivalentTo requires attributes to come back in the same order as
        // well as with the same values.
        EXPECT_TRUE (parsed->isEquivalentTo (&root, false)) << parsed->toString();
    }
}

TEST (SafeXml, RefusesMalformedDocumentsQuickly)
{
    // The entries are refused for, in turn: no input, no element, an unclosed root, a mismatched
    // close, a duplicate attribute, an unquoted value, a raw '<' in a value, an unknown entity, a
    // character reference to zero, a second root, a DOCTYPE, CDATA, and an unterminated comment.
    const char* refused[] = {
        "",
        "plain text",
        "<vrak>",
        "<vrak></other>",
        "<vrak a=\"1\" a=\"2\"/>",
        "<vrak a=1/>",
        "<vrak a=\"<\"/>",
        "<vrak a=\"&unknown;\"/>",
        "<vrak a=\"&#0;\"/>",
        "<vrak/><second/>",
        "<!DOCTYPE x><vrak/>",
        "<vrak><![CDATA[x]]></vrak>",
        "<vrak><!-- never closed </vrak>",
        "<vrak>a=\"1\"b=\"2\"/>",
        "<?xml version=\"1.0\"?><vran>AR<PAM id=\"h\"/><?kar>n=\"1\" ?>\"x\"<PAeter\" val<vrak></vrak>",
    };

    for (const auto* text : refused)
        EXPECT_EQ (vornix::SafeXml::parse (text, std::strlen (text)), nullptr) << text;

    // Deep nesting is refused rather than recursed into.
    std::string deep;
    // With 100000 opens and no closes, the parse must stop at the depth limit, because following
    // the nesting any further risks exhausting the stack.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    EXPECT_EQ (vornix::SafeXml::parse (deep.data(), deep.size()), nullptr);

    std::string nested;
    // Exactly maximumDepth levels, each closed, must be accepted, so the limit counts as
    // inclusive.
    for (int i = 0; i < vornix::SafeXml::maximumDepth; ++i)
        nested += "<a>";
    for (int i = 0; i < vornix::SafeXml::maximumDepth; ++i)
        nested += "</a>";
    EXPECT_NE (vornix::SafeXml::parse (nested.data(), nested.size()), nullptr);
}

TEST (SafeXml, CapsRefuseWhatNoStateNeedsAndAByteOrderMarkIsSkipped)
{
    // Documents filled to a size with one kind of content: what a crafted chunk uses
    // to stall a host, at and just over each cap.
    const auto filled = [] (size_t bytes, const std::string& item)
    {
        std::string text = "<vrak>";
        // Seven is the length of "</vrak>". With bytes 20 and item "<P/>", the loop takes the text
        // from 6 to 10 bytes, stops because 10+4+7 exceeds 20, pads three spaces, and the result
        // is 20 bytes long.
        while (text.size() + item.size() + 7 <= bytes)
            text += item;
        text.append (bytes - 7 - text.size(), ' ');
        return text + "</vrak>";
    };
    const auto withAttributes = [] (int count)
    {
        std::string text = "<vrak";
        // Names a0, a1 and so on keep every attribute distinct, so only the count cap can refuse
        // the document, not the duplicate rule.
        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string (i) + "=\"\"";
        return text + "/>";
    };

    struct Case { const char* name; std::string text; bool accepted; };
    const Case cases[] = {
        { "children filling the cap", filled (vornix::SafeXml::maximumSize, "<P/>"), true },
        { "one byte over the cap", filled (vornix::SafeXml::maximumSize + 1, "<P/>"), false },
        { "attributes at the cap", withAttributes (vornix::SafeXml::maximumAttributes), true },
        { "one attribute over", withAttributes (vornix::SafeXml::maximumAttributes + 1), false },
        { "byte-order mark", "\xef\xbb\xbf<vrak a=\"1\"/>", true },
        { "byte-order mark twice", "\xef\xbb\xbf\xef\xbb\xbf<vrak/>", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto parsed = vornix::SafeXml::parse (c.text.data(), c.text.size());
        EXPECT_EQ (parsed != nullptr, c.accepted);
    }

    // Children come out in document order, however they are put together.
    const std::string ordered = "<vrak><a/><b/><c/><d/></vrak>";
    const auto parsed = vornix::SafeXml::parse (ordered.data(), ordered.size());
    ASSERT_NE (parsed, nullptr);
    juce::StringArray tags;
    for (auto* child : parsed->getChildIterator())
        tags.add (child->getTagName());
    // The tag names joined in iteration order must read "abcd", matching the order they appear in
    // the source.
    EXPECT_EQ (tags.joinIntoString (""), "abcd");
}
