// vornix-render: renders audio files through the real Vornix processor.
#include "EditorSnapshot.h"
#include "state/FactoryPresets.h"
#include "OfflineRenderer.h"
#include "state/ParameterTable.h"
#include "PluginProcessor.h"
#include "state/PresetFile.h"
#include "state/PresetLibrary.h"
#include "InterruptCleanup.h"
#include "StateFile.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace
{
    int fail (const juce::String& message)
    {
        std::cerr << "vornix-render: error: " << message << std::endl;
        return 1;
    }

    void listParameters()
    {
        std::cout << "#  ID                           name                       min      max      default\n";
        int number = 1;
        for (const auto& row : vornix::ParameterTable::rows())
        {
            std::printf ("%-2d %-28s %-26s %-8g %-8g %g\n", number++, row.id, ("\"" + juce::String (row.name) + "\"").toRawUTF8(),
                         (double) row.minimum, (double) row.maximum, (double) row.defaultValue);
        }
    }

    // The preset box's list: headings, then each item with the id it has in the box.
    void listPresets()
    {
        vornix::PresetLibrary library;
        library.refresh (vornix::PresetDirectories::current());

        std::cout << vornix::PresetLibrary::factoryHeading << "\n";
        bool userHeadingShown = false;
        for (const auto& item : library.getItems())
        {
            if (item.section == vornix::PresetLibrary::Section::user && ! userHeadingShown)
            {
                std::cout << vornix::PresetLibrary::userHeading << "\n";
                userHeadingShown = true;
            }
            std::printf ("%3d  %s\n", item.id, item.name.toRawUTF8());
        }

        if (! userHeadingShown)
            std::cout << vornix::PresetLibrary::userHeading << "\n";
    }

    // A one-line bar on a terminal; nothing when stderr is a file or a pipe.
    class ProgressBar
    {
    public:
        explicit ProgressBar (bool enabled) : active (enabled && isatty (STDERR_FILENO) != 0) {}

        ~ProgressBar()
        {
            if (active && shown >= 0)
                std::fprintf (stderr, "\n");
        }

        void update (double fraction)
        {
            if (! active)
                return;

            const int percent = (int) (fraction * 100.0);
            if (percent == shown)
                return;

            shown = percent;
            const int filled = percent * width / 100;
            std::fprintf (stderr, "\r[%s%s] %3d%%", std::string ((size_t) filled, '#').c_str(),
                          std::string ((size_t) (width - filled), ' ').c_str(), percent);
            std::fflush (stderr);
        }

    private:
        static constexpr int width = 40;
        bool active;
        int shown = -1;
    };
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray arguments;
    if (const auto decoded = vornix::RenderOptions::decodeArguments (argc, argv, arguments); decoded.failed())
        return fail (decoded.getErrorMessage());

    vornix::RenderOptions options;
    if (const auto parsed = vornix::RenderOptions::parse (arguments, options); parsed.failed())
        return fail (parsed.getErrorMessage());

    if (options.showHelp)
    {
        std::cout << vornix::RenderOptions::usage();
        return 0;
    }

    if (options.listParameters)
    {
        listParameters();
        return 0;
    }

    if (options.listPresets)
    {
        listPresets();
        return 0;
    }

    vornix::InterruptCleanup::install();

    // Every output is checked before any work, so a render never stops half done
    // for a folder that is missing, full of read-only files or a name that cannot be.
    if (const auto checked = vornix::OfflineRenderer::checkOutput (options); checked.failed())
        return fail (checked.getErrorMessage());

    const std::pair<const std::optional<juce::File>*, const char*> sideOutputs[] = {
        { &options.snapshot, "cannot write" },
        { &options.saveStateFile, "cannot write state file" },
        { &options.savePresetFile, "cannot write preset file" },
    };
    for (const auto& [file, what] : sideOutputs)
        if (file->has_value())
            if (const auto checked = vornix::OfflineRenderer::checkWritable (**file, options.force, what); checked.failed())
                return fail (checked.getErrorMessage());

    // The processor's analyser runs a timer, which needs the framework's message machinery.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    QuorAudioPluginProcessor processor;
    vornix::OfflineRenderer renderer (processor);

    if (options.stateFile)
        if (const auto loaded = vornix::StateFile::load (processor, *options.stateFile); loaded.failed())
            return fail (loaded.getErrorMessage());

    // The editor's preset box names the preset applied here, as it would after choosing it.
    if (options.factoryPreset >= 0)
    {
        vornix::FactoryPresets::apply (options.factoryPreset, processor);
        processor.currentPresetIndex.store (options.factoryPreset + 1);
    }

    if (options.presetFile)
    {
        if (! vornix::PresetFile::load (processor.parameters, *options.presetFile))
            return fail (vornix::PresetFile::invalidPresetMessage (*options.presetFile)
                         + " (not readable, not XML, or not a Vornix preset); nothing was rendered");

        // A file outside the preset folders has no item: the box then names none.
        vornix::PresetLibrary library;
        {
            const vornix::PresetLibrary::QuietFolders quiet;
            library.refresh (vornix::PresetDirectories::current());
        }
        const auto* item = library.findByFile (*options.presetFile);
        processor.currentPresetIndex.store (item != nullptr ? item->id : 0);
    }

    for (const auto& [id, value] : options.parameterValues)
    {
        juce::String warning;
        if (const auto result = renderer.setParameter (id, value, warning); result.failed())
            return fail (result.getErrorMessage());

        if (warning.isNotEmpty())
            std::cerr << "vornix-render: " << warning << std::endl;
    }

    // The editor's picture: taken between blocks once --snapshot-at is reached, or
    // after the render; written only when the render succeeded.
    juce::Image snapshot;
    const auto afterBlock = [&]
    {
        if (! options.snapshot || snapshot.isValid())
            return;

        // This thread is the message thread: do the spectrum work the analyser's timer would.
        processor.getAnalyser().processPendingFrame();

        if (options.snapshotSeconds
            && (double) renderer.getRenderedSamples() >= *options.snapshotSeconds * processor.getSampleRate())
            snapshot = vornix::EditorSnapshot::render (processor, options.snapshotScale);
    };

    juce::Result result = juce::Result::ok();
    {
        ProgressBar bar (! options.quiet);
        result = renderer.render (options, [&bar, &afterBlock] (double fraction)
        {
            bar.update (fraction);
            afterBlock();
        });
    }

    for (const auto& warning : renderer.getWarnings())
        std::cerr << "vornix-render: warning: " << warning << std::endl;

    if (result.failed())
        return fail (result.getErrorMessage());

    // The small side files first, the picture, then the audio last, so a failure says
    // exactly what was written and never leaves new audio beside stale settings.
    juce::StringArray written;
    const auto failAfter = [&written] (const juce::String& message)
    {
        return fail (message + "; the output audio was not written"
                     + (written.isEmpty() ? juce::String() : "; already written: " + written.joinIntoString (", ")));
    };

    if (options.saveStateFile)
    {
        if (const auto saved = vornix::StateFile::save (processor, *options.saveStateFile, options.force); saved.failed())
            return failAfter (saved.getErrorMessage());
        written.add (options.saveStateFile->getFullPathName());
    }

    if (options.savePresetFile)
    {
        if (const auto saved = vornix::PresetFile::save (processor.parameters, *options.savePresetFile, options.force); saved.failed())
            return failAfter (saved.getErrorMessage());
        written.add (options.savePresetFile->getFullPathName());
    }

    if (options.snapshot)
    {
        if (! snapshot.isValid())
            snapshot = vornix::EditorSnapshot::render (processor, options.snapshotScale);

        if (const auto saved = vornix::EditorSnapshot::write (snapshot, *options.snapshot, options.force); saved.failed())
            return failAfter (saved.getErrorMessage());
        written.add (options.snapshot->getFullPathName());
    }

    if (const auto committed = renderer.commit(); committed.failed())
        return failAfter (committed.getErrorMessage());

    if (! options.quiet)
        std::cerr << "vornix-render: wrote " << renderer.getRenderedSamples() << " frames to "
                  << options.output.getFullPathName() << std::endl;

    return 0;
}
