/*
 * Validates UTF-8 by decoding each multi-byte sequence into its code point, then checking its
 * length, its continuation bytes and its range.
 */
#include "state/Utf8.h"

#include <juce_core/juce_core.h>

namespace vornix
{

bool Utf8::isWellFormed (const char* bytes, size_t size) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*> (bytes);
    const auto* end = p + size;

    while (p < end && *p != 0)
    {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            continue;

        int extra = 0;
        juce::uint32 codePoint = 0;
        // Stray continuation bytes (0x80 to 0xBF) and lead bytes from 0xF8 up match none of these
        // patterns and are refused.
        if ((lead & 0xe0) == 0xc0) { extra = 1; codePoint = lead & 0x1fu; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; codePoint = lead & 0x0fu; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; codePoint = lead & 0x07u; }
        else return false;

        if (end - p < extra)
            return false;

        for (int i = 0; i < extra; ++i)
        {
            if ((p[i] & 0xc0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (p[i] & 0x3fu);
        }
        p += extra;

        // Each sequence length has a smallest code point it may encode, and this rejects overlong
        // forms: C0 80 decodes to 0, which is below 0x80, so it is refused.
        static constexpr juce::uint32 smallest[] = { 0, 0x80, 0x800, 0x10000 };
        if (codePoint < smallest[extra] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
    }

    return true;
}

} // namespace vornix
