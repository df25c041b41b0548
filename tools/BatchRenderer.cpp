/*
 * Renders a batch of inputs into one output folder on a bounded pool of worker threads. run checks
 * the folder and lets planOutputs fix every output path before anything is rendered. It then
 * builds one Job per input, sets up at most options.jobs of them at a time, starts each render on
 * its own thread, and waits on a shared event before reaping jobs whose finished flag is set.
 * Creating, reporting and destroying a job's processor and renderer all happen on the main thread.
 * The worker only writes the job's outcome, progress and seconds, and publishes them through
 * finished.
 */
#include "BatchRenderer.h"

#include "InterruptCleanup.h"
#include "OfflineRenderer.h"
#include "PluginProcessor.h"
#include "ProcessorSetup.h"

#include <atomic>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace vornix
{

static_assert (RenderOptions::maximumJobs < InterruptCleanup::maximumFiles, "every job's temporary file must be tracked");

namespace
{
    juce::String quoted (const juce::File& file)
    {
        return "\"" + file.getFullPathName() + "\"";
    }

    // The live line under the finished ones: redrawn in place, only on a terminal.
    class StatusLine
    {
    public:
        // Active only when enabled and stderr is a terminal, so piped or redirected stderr never
        // receives the escape codes.
        explicit StatusLine (bool enabled) : active (enabled && isatty (STDERR_FILENO) != 0) {}

        bool isActive() const noexcept { return active; }

        void show (const juce::String& text)
        {
            // "\r\033[K" moves the cursor to column zero and erases to the end of the line, so
            // each show overwrites the previous text instead of appending to it.
            if (active)
                std::cerr << "\r\033[K" << text << std::flush;
        }

        // Clears the live line so a finished file's line or an error takes its place.
        void clear()
        {
            if (active)
                std::cerr << "\r\033[K" << std::flush;
        }

    private:
        const bool active;
    };
} // namespace

// One file of the batch. Its processor and renderer are made, set up and destroyed
// on the main thread, as a host does; only the render runs on the job's thread.
struct BatchRenderer::Job
{
    RenderOptions options;
    std::unique_ptr<QuorAudioPluginProcessor> processor;
    std::unique_ptr<OfflineRenderer> renderer;
    std::thread thread;
    // These two are atomics because the worker writes them while the main loop reads them; outcome
    // and audioSeconds are plain and are read only after finished is true and the thread has been
    // joined.
    std::atomic<double> progress { 0.0 };
    std::atomic<bool> finished { false };
    Outcome outcome = Outcome::ok();
    double audioSeconds = 0.0;
    juce::uint32 startedAt = 0;
};

Outcome BatchRenderer::planOutputs (const RenderOptions& options, juce::Array<juce::File>& outputs)
{
    outputs.clear();
    const auto& folder = *options.outputFolder;

    for (const auto& input : options.batchInputs)
    {
        // For example, if writesFormatOf refuses "x.ogg", it becomes "x.wav" and would clash with
        // an input named "x.wav".
        const auto output = folder.getChildFile (input.getFileNameWithoutExtension()
                                                 + (OfflineRenderer::writesFormatOf (input) ? input.getFileExtension() : juce::String (".wav")));

        // outputs grows in step with batchInputs, so a match at index earlier names the input that
        // produced it.
        for (int earlier = 0; earlier < outputs.size(); ++earlier)
            if (outputs[earlier] == output)
                return Outcome::fail (ExitStatus::usage, "inputs " + quoted (options.batchInputs[earlier]) + " and " + quoted (input)
                                                             + " would both be written to " + quoted (output)
                                                             + "; rename one or render them into separate folders");

        outputs.add (output);
    }

    // Uses isSameFile rather than path equality, and runs after every name is planned, so a
    // refusal comes before any file is touched.
    for (const auto& output : outputs)
        for (const auto& input : options.batchInputs)
            if (OfflineRenderer::isSameFile (input, output))
                return Outcome::fail (ExitStatus::usage, "the output " + quoted (output) + " is the input file " + quoted (input)
                                                             + "; refusing to overwrite it");

    return Outcome::ok();
}

Outcome BatchRenderer::run()
{
    const auto& folder = *options.outputFolder;
    if (! folder.isDirectory())
        return Outcome::fail (ExitStatus::unwritableOutput, "cannot write into " + quoted (folder) + ": "
                                                                + (folder.exists() ? "it is not a folder" : "the folder does not exist"));

    juce::Array<juce::File> outputs;
    if (const auto planned = planOutputs (options, outputs); planned.failed())
        return planned;

    const int total = options.batchInputs.size();
    std::vector<std::unique_ptr<Job>> jobs;
    // outputs[i] belongs to batchInputs[i] because planOutputs keeps their order.
    for (int i = 0; i < total; ++i)
    {
        auto job = std::make_unique<Job>();
        job->options = options;
        job->options.input = options.batchInputs[i];
        job->options.output = outputs[i];
        jobs.push_back (std::move (job));
    }

    StatusLine status (! options.quiet);
    const auto batchStart = juce::Time::getMillisecondCounterHiRes();
    int done = 0, failed = 0, reported = 0;
    double audioSeconds = 0.0;
    // One signal may cover several finished jobs, so the loop scans every running job rather than
    // reaping just one.
    juce::WaitableEvent jobFinished;

    // The first job's set-up stands for all: a --state or --preset file that cannot
    // be read stops the batch before anything is written, and clamping warnings
    // are printed once.
    const auto setUp = [this] (Job& job, bool isFirst)
    {
        job.processor = std::make_unique<QuorAudioPluginProcessor>();
        // The renderer is given the processor, so it is created second and reset first in finish.
        job.renderer = std::make_unique<OfflineRenderer> (*job.processor);
        juce::StringArray warnings;
        const auto outcome = ProcessorSetup::apply (*job.processor, *job.renderer, job.options, warnings);
        if (isFirst)
            for (const auto& warning : warnings)
                std::cerr << "vornix-render: " << warning << std::endl;
        return outcome;
    };

    const auto start = [&jobFinished] (Job& job)
    {
        job.startedAt = juce::Time::getMillisecondCounter();
        // The thread holds references to job and jobFinished; both outlive it because the loop
        // does not end until finish has joined every started thread.
        job.thread = std::thread ([&job, &jobFinished]
        {
            job.outcome = job.renderer->render (job.options, [&job] (double fraction) { job.progress.store (fraction); });
            // Commits only after a successful render, so a failed render never replaces the
            // output.
            if (job.outcome.wasOk())
                job.outcome = job.renderer->commit();
            job.audioSeconds = job.renderer->getRenderedSeconds();
            // Stored after outcome and audioSeconds are written, so the main loop reads them
            // complete once it sees true; the signal then wakes it before its timeout.
            job.finished.store (true);
            jobFinished.signal();
        });
    };

    const auto finish = [&] (Job& job)
    {
        // A job whose set-up failed has no thread, hence the joinable check.
        if (job.thread.joinable())
            job.thread.join();

        for (const auto& warning : job.renderer->getWarnings())
        {
            status.clear();
            std::cerr << "vornix-render: warning: " << warning << std::endl;
        }

        ++reported;
        status.clear();
        if (job.outcome.failed())
        {
            ++failed;
            std::cerr << "vornix-render: error: " << job.outcome.getErrorMessage() << std::endl;
        }
        else
        {
            ++done;
            audioSeconds += job.audioSeconds;
            // Per-file lines appear only on a terminal; otherwise stderr carries just warnings,
            // errors and the summary.
            if (status.isActive())
                std::cerr << "[" << reported << "/" << total << "] " << job.options.input.getFileName() << " -> "
                          << job.options.output.getFullPathName() << "  "
                          << juce::String (job.audioSeconds, 2) << " s of audio in "
                          << juce::String ((juce::Time::getMillisecondCounter() - job.startedAt) / 1000.0, 2) << " s" << std::endl;
        }

        job.renderer.reset();
        job.processor.reset();
    };

    std::vector<Job*> running;
    size_t next = 0;
    while (next < jobs.size() || ! running.empty())
    {
        while ((int) running.size() < options.jobs && next < jobs.size())
        {
            auto& job = *jobs[next];
            // A failed set-up of the first job aborts the batch with no thread started; later
            // failures become that job's outcome and are reaped as failures on the next scan.
            if (const auto setup = setUp (job, next == 0); setup.failed())
            {
                if (next == 0)
                    return setup;

                job.outcome = setup;
                job.finished.store (true);
            }
            else
            {
                start (job);
            }

            // Added even after a failed set-up, so finish reports it like any other job.
            running.push_back (&job);
            ++next;
        }

        // The 100 ms timeout keeps the status line refreshing even when no job finishes.
        jobFinished.wait (100);

        for (auto it = running.begin(); it != running.end();)
        {
            if ((*it)->finished.load())
            {
                finish (**it);
                it = running.erase (it);
            }
            else
            {
                ++it;
            }
        }

        if (status.isActive() && ! running.empty())
        {
            juce::StringArray parts;
            for (const auto* job : running)
                parts.add (job->options.input.getFileName() + " " + juce::String ((int) (job->progress.load() * 100.0)) + "%");
            status.show ("rendering " + parts.joinIntoString (", "));
        }
    }

    const auto wallSeconds = (juce::Time::getMillisecondCounterHiRes() - batchStart) / 1000.0;
    if (! options.quiet)
        std::cerr << "vornix-render: " << done << (done == 1 ? " file" : " files") << " done, " << failed << " failed; "
                  << juce::String (audioSeconds, 2) << " s of audio in " << juce::String (wallSeconds, 2) << " s ("
                  << juce::String (wallSeconds > 0.0 ? audioSeconds / wallSeconds : 0.0, 1) << "x real time)" << std::endl;

    if (failed > 0)
        return Outcome::fail (ExitStatus::someFilesFailed, {}); // each failure has been named already

    return Outcome::ok();
}

} // namespace vornix
