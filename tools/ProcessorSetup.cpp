/*
 * Applies a command line's settings to a processor in a fixed order, state file, factory preset,
 * preset file, then each --set value, so later steps override earlier ones. The first failure
 * stops the rest and carries the exit status for its kind. Alongside the values it sets
 * currentPresetIndex, which the editor's preset box names.
 */
#include "ProcessorSetup.h"

#include "StateFile.h"
#include "state/FactoryPresets.h"
#include "state/PresetFile.h"
#include "state/PresetLibrary.h"

namespace vornix
{

Outcome ProcessorSetup::apply (QuorAudioPluginProcessor& processor, OfflineRenderer& renderer, const RenderOptions& options,
                               juce::StringArray& warnings)
{
    if (options.stateFile)
        if (const auto loaded = StateFile::load (processor, *options.stateFile); loaded.failed())
            return Outcome::fail (ExitStatus::unreadableInput, loaded.getErrorMessage());

    // The editor's preset box names the preset applied here, as it would after choosing it.
    if (options.factoryPreset >= 0)
    {
        FactoryPresets::apply (options.factoryPreset, processor);
        // Stored one higher than the factory index, since 0 stands for no preset: factory preset 0
        // is stored as 1.
        processor.currentPresetIndex.store (options.factoryPreset + 1);
    }

    if (options.presetFile)
    {
        if (! PresetFile::load (processor.parameters, *options.presetFile))
            return Outcome::fail (ExitStatus::unreadableInput, PresetFile::invalidPresetMessage (*options.presetFile)
                                                                   + " (not readable, not XML, or not a Vornix preset); nothing was rendered");

        // A file outside the preset folders has no item: the box then names none.
        PresetLibrary library;
        {
            // Scoped to the refresh alone.
            const PresetLibrary::QuietFolders quiet;
            library.refresh (PresetDirectories::current());
        }
        const auto* item = library.findByFile (*options.presetFile);
        processor.currentPresetIndex.store (item != nullptr ? item->id : 0);
    }

    for (const auto& [id, value] : options.parameterValues)
    {
        juce::String warning;
        // An unknown ID is a usage error; a clamped value only adds a warning.
        if (const auto result = renderer.setParameter (id, value, warning); result.failed())
            return Outcome::fail (ExitStatus::usage, result.getErrorMessage());

        if (warning.isNotEmpty())
            warnings.add (warning);
    }

    return Outcome::ok();
}

} // namespace vornix
