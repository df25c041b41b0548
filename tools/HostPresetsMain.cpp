// vornix-host-presets: writes the built-in presets where hosts list them, at build
// time, from the same table the plug-in's own preset box uses.
//   --lv2 BUNDLE URI     presets.ttl and manifest entries in an LV2 bundle
//   --vst3 FOLDER        one .vstpreset per preset
//   --preset-files FOLDER  one .vornix preset file per preset
#include "HostPresetExport.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char* argv[])
{
    // The processor's analyser runs a timer, which needs the framework's message machinery.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const auto usage = []
    {
        std::cerr << "usage: vornix-host-presets [--lv2 BUNDLE URI] [--vst3 FOLDER] [--preset-files FOLDER]" << std::endl;
        return 2;
    };

    if (argc < 2)
        return usage();

    const auto presets = vornix::HostPresetExport::builtInPresets();

    for (int i = 1; i < argc; ++i)
    {
        const juce::String option (argv[i]);
        const auto remaining = argc - i - 1;
        juce::Result result = juce::Result::ok();

        if (option == "--lv2" && remaining >= 2)
        {
            result = vornix::HostPresetExport::writeLv2 (presets, juce::File (juce::String (argv[i + 1])), juce::String (argv[i + 2]));
            i += 2;
        }
        else if (option == "--vst3" && remaining >= 1)
        {
            result = vornix::HostPresetExport::writeVst3 (presets, juce::File (juce::String (argv[++i])));
        }
        else if (option == "--preset-files" && remaining >= 1)
        {
            result = vornix::HostPresetExport::writePresetFiles (presets, juce::File (juce::String (argv[++i])));
        }
        else
        {
            return usage();
        }

        if (result.failed())
        {
            std::cerr << "vornix-host-presets: error: " << result.getErrorMessage() << std::endl;
            return 1;
        }
    }

    return 0;
}
