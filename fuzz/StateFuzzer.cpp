// Feeds arbitrary bytes to the processor as a host's saved state. Nothing may
// crash or hang; a chunk that is not a usable state changes no parameter, and a
// usable one leaves every parameter finite and inside its range.
#include "ProcessorHarness.h"
#include "state/SafeXml.h"

#include <cstdint>
#include <cstring>

namespace
{
    ProcessorHarness& harness()
    {
        static ProcessorHarness instance;
        return instance;
    }

    // The chunk rules, written out on their own: magic, a length that is positive as
    // a signed 32-bit number, well-formed UTF-8 XML in the bytes present, a root
    // named after the tree.
    bool isUsableState (const uint8_t* data, size_t size)
    {
        if (size <= 8)
            return false;

        uint32_t magic = 0, length = 0;
        std::memcpy (&magic, data, 4);
        std::memcpy (&length, data + 4, 4);
        if (magic != 0x21324356u || length == 0 || (length & 0x80000000u) != 0)
            return false;

        const auto available = std::min ((size_t) length, size - 8);
        auto xml = vornix::SafeXml::parse (reinterpret_cast<const char*> (data + 8), available);
        return xml != nullptr && xml->hasTagName ("vrak");
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& h = harness();
    h.restoreBaseline();
    const auto before = h.values();

    h.processor.setStateInformation (data, (int) std::min (size, (size_t) std::numeric_limits<int>::max()));
    const auto after = h.values();

    if (! isUsableState (data, size) && after != before)
        __builtin_trap();

    if (! h.allNormalised())
        __builtin_trap();

    return 0;
}
