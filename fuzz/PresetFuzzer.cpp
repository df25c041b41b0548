// Feeds arbitrary bytes to the processor as a preset file from disk. Nothing may
// crash or hang; a file that is refused changes no parameter, and an accepted one
// leaves every parameter finite and inside its range.
#include "PluginProcessor.h"
#include "PresetFile.h"

#include <juce_events/juce_events.h>

#include <cstdint>

namespace
{
    struct Harness
    {
        juce::ScopedJuceInitialiser_GUI juce;
        QuorAudioPluginProcessor processor;
        juce::MemoryBlock baseline;
        juce::TemporaryFile file { ".vornix" };

        Harness()
        {
            for (auto* parameter : processor.getParameters())
                parameter->setValueNotifyingHost (0.37f);
            processor.getStateInformation (baseline);
        }

        std::vector<float> values()
        {
            std::vector<float> result;
            for (auto* parameter : processor.getParameters())
                result.push_back (parameter->getValue());
            return result;
        }
    };

    Harness& harness()
    {
        static Harness instance;
        return instance;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& h = harness();
    h.processor.setStateInformation (h.baseline.getData(), (int) h.baseline.getSize());
    const auto before = h.values();

    if (! h.file.getFile().replaceWithData (data, size))
        return 0;

    const bool accepted = vornix::PresetFile::load (h.processor.parameters, h.file.getFile());
    const auto after = h.values();

    if (! accepted && after != before)
        __builtin_trap();

    for (auto value : after)
        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            __builtin_trap();

    return 0;
}
