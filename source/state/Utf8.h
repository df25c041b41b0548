#pragma once

#include <cstddef>

namespace vornix
{

// Checks text from outside (host state, preset files, command lines) before it
// becomes a framework string: those read past the end of malformed UTF-8.
struct Utf8
{
    // True when the bytes up to the first zero byte (or all `size` of them) are
    // well-formed UTF-8: no overlong forms, surrogates or code points above U+10FFFF.
    static bool isWellFormed (const char* bytes, size_t size) noexcept;
};

} // namespace vornix
