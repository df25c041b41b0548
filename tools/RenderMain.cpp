// vornix-render: renders audio files through the real Vornix processor.
#include "BatchRenderer.h"
#include "EditorSnapshot.h"
#include "InterruptCleanup.h"
#include "Listings.h"
#include "OfflineRenderer.h"
#include "PluginProcessor.h"
#include "ProcessorSetup.h"
#include "StateFile.h"
#include "state/PresetFile.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace
{
    // Errors are one line on stderr; the status tells a script what kind (see ExitStatusTable).
    int fail (const vornix::Outcome& outcome)
    {
        if (outcome.getErrorMessage().isNotEmpty())
            std::cerr << "vornix-render: error: " << outcome.getErrorMessage() << std::endl;
        return (int) outcome.getStatus();
    }

    int fail (vornix::ExitStatus status, const juce::String& message)
    {
        return fail (vornix::Outcome::fail (status, message));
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

    // INPUT OUTPUT: one render, its side files (state, preset, picture), then the audio.
    int renderOne (const vornix::RenderOptions& options)
    {
        using vornix::ExitStatus;

        // Audio is no text for a terminal: a forgotten redirection must not flood it.
        if (options.outputIsStream && isatty (STDOUT_FILENO) != 0)
            return fail (ExitStatus::usage, "standard output is a terminal; send the WAV stream to a pipe or a file (> out.wav)");

        // Every output is checked before any work, so a render never stops half done
        // for a folder that is missing, full of read-only files or a name that cannot be.
        if (const auto checked = vornix::OfflineRenderer::checkOutput (options); checked.failed())
            return fail (checked);

        const std::pair<const std::optional<juce::File>*, const char*> sideOutputs[] = {
            { &options.snapshot, "cannot write" },
            { &options.saveStateFile, "cannot write state file" },
            { &options.savePresetFile, "cannot write preset file" },
        };
        for (const auto& [file, what] : sideOutputs)
            if (file->has_value())
                if (const auto checked = vornix::OfflineRenderer::checkWritable (**file, options.force, what); checked.failed())
                    return fail (ExitStatus::unwritableOutput, checked.getErrorMessage());

        QuorAudioPluginProcessor processor;
        vornix::OfflineRenderer renderer (processor);

        juce::StringArray setupWarnings;
        const auto setup = vornix::ProcessorSetup::apply (processor, renderer, options, setupWarnings);
        for (const auto& warning : setupWarnings)
            std::cerr << "vornix-render: " << warning << std::endl;
        if (setup.failed())
            return fail (setup);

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

        auto result = vornix::Outcome::ok();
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
            return fail (result);

        // The small side files first, the picture, then the audio last, so a failure says
        // exactly what was written and never leaves new audio beside stale settings.
        juce::StringArray written;
        const auto failAfter = [&written] (ExitStatus status, const juce::String& message)
        {
            return fail (status, message + "; the output audio was not written"
                                     + (written.isEmpty() ? juce::String() : "; already written: " + written.joinIntoString (", ")));
        };

        if (options.saveStateFile)
        {
            if (const auto saved = vornix::StateFile::save (processor, *options.saveStateFile, options.force); saved.failed())
                return failAfter (ExitStatus::unwritableOutput, saved.getErrorMessage());
            written.add (options.saveStateFile->getFullPathName());
        }

        if (options.savePresetFile)
        {
            if (const auto saved = vornix::PresetFile::save (processor.parameters, *options.savePresetFile, options.force); saved.failed())
                return failAfter (ExitStatus::unwritableOutput, saved.getErrorMessage());
            written.add (options.savePresetFile->getFullPathName());
        }

        if (options.snapshot)
        {
            if (! snapshot.isValid())
                snapshot = vornix::EditorSnapshot::render (processor, options.snapshotScale);

            if (const auto saved = vornix::EditorSnapshot::write (snapshot, *options.snapshot, options.force); saved.failed())
                return failAfter (ExitStatus::unwritableOutput, saved.getErrorMessage());
            written.add (options.snapshot->getFullPathName());
        }

        if (const auto committed = renderer.commit(); committed.failed())
            return failAfter (committed.getStatus(), committed.getErrorMessage());

        if (! options.quiet)
            std::cerr << "vornix-render: wrote " << renderer.getRenderedSamples() << " frames to "
                      << (options.outputIsStream ? juce::String ("standard output") : options.output.getFullPathName()) << std::endl;

        return (int) ExitStatus::success;
    }
} // namespace

int main (int argc, char* argv[])
{
    using vornix::ExitStatus;

    juce::StringArray arguments;
    if (const auto decoded = vornix::RenderOptions::decodeArguments (argc, argv, arguments); decoded.failed())
        return fail (ExitStatus::usage, decoded.getErrorMessage());

    vornix::RenderOptions options;
    if (const auto parsed = vornix::RenderOptions::parse (arguments, options); parsed.failed())
        return fail (ExitStatus::usage, parsed.getErrorMessage());

    if (options.showHelp)
    {
        std::cout << vornix::RenderOptions::usage();
        return 0;
    }

    if (options.showVersion)
    {
        std::cout << vornix::RenderOptions::version() << "\n";
        return 0;
    }

    if (options.listParameters)
    {
        std::cout << vornix::Listings::parameters (options.json);
        return 0;
    }

    if (options.listPresets)
    {
        std::cout << vornix::Listings::presets (options.json);
        return 0;
    }

    vornix::InterruptCleanup::install();

    // The processor's analyser runs a timer, which needs the framework's message machinery.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    if (options.isBatch())
    {
        const auto outcome = vornix::BatchRenderer (options).run();
        return outcome.failed() ? fail (outcome) : 0;
    }

    return renderOne (options);
}
