// Feeds arbitrary bytes to the processor as a preset file from disk. Nothing may
// crash or hang; a file that is refused changes no parameter, and an accepted one
// leaves every parameter finite and inside its range.
#include "state/PresetFile.h"
#include "ProcessorHarness.h"

#include <cstdint>

namespace
{
    struct PresetHarness : ProcessorHarness
    {
        juce::TemporaryFile file { ".vornix" };
    };

    PresetHarness& harness()
    {
        static PresetHarness instance;
        return instance;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& h = harness();
    h.restoreBaseline();
    const auto before = h.values();

    if (! h.file.getFile().replaceWithData (data, size))
        return 0;

    const bool accepted = vornix::PresetFile::load (h.processor.parameters, h.file.getFile());
    const auto after = h.values();

    if (! accepted && after != before)
        __builtin_trap();

    if (! h.allNormalised())
        __builtin_trap();

    return 0;
}
