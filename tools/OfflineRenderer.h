#pragma once

#include "Outcome.h"
#include "RenderOptions.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vornix
{

// Runs an audio file through a processor exactly as a host would: a bus layout
// matching the file, one prepare, then blocks of the chosen size, optionally
// under a play head whose transport plays from position 0.
class OfflineRenderer
{
public:
    using Progress = std::function<void (double fraction)>;

    explicit OfflineRenderer (juce::AudioProcessor& processorToUse);

    // Removes a finished file that was never committed.
    ~OfflineRenderer();

    OfflineRenderer (const OfflineRenderer&) = delete;
    OfflineRenderer& operator= (const OfflineRenderer&) = delete;

    // Sets a parameter by ID to a raw value in its own units. A value outside the
    // range is clamped and a warning is left in `warning`.
    juce::Result setParameter (const juce::String& id, float value, juce::String& warning);

    // Checks that the output can be written (a format the renderer writes; without
    // --force, a read-only output is refused); the renderer calls it before any work
    // so nothing is half done. Standard output always can.
    static Outcome checkOutput (const RenderOptions& options);

    // The same check for any file the renderer writes; `what` opens the message ("cannot write state file").
    static juce::Result checkWritable (const juce::File& file, bool force, const juce::String& what);

    // Never overwrites the input. Renders into a hidden temporary file beside the
    // output and checks what reached the disk (its size, and its header read back);
    // the output itself is untouched until commit(). For standard output the WAV
    // is kept in memory, so its header carries the real sizes without a seek.
    // Failures carry the exit status they stand for.
    Outcome render (const RenderOptions& options, const Progress& progress = {});

    // Moves the finished file over the output, or over the target of a link there,
    // or writes the finished stream to standard output.
    Outcome commit();

    juce::int64 getRenderedSamples() const noexcept { return renderedSamples; }
    double getRenderedSeconds() const noexcept { return sampleRate > 0.0 ? (double) renderedSamples / sampleRate : 0.0; }

    // How messages name an input or output: its quoted path, or the standard stream.
    static juce::String describeInput (const RenderOptions& options);
    static juce::String describeOutput (const RenderOptions& options);

    // Things the render went on despite, such as an input whose header claimed more than it holds.
    const juce::StringArray& getWarnings() const noexcept { return warnings; }

    static juce::AudioChannelSet channelSetFor (int numChannels);

    // The same file under two names (a link, "./", a hard link) counts as one.
    static bool isSameFile (const juce::File& a, const juce::File& b);

    // Whether the renderer writes the format a file's extension names (.wav, .aif, .aiff, .flac).
    static bool writesFormatOf (const juce::File& file);

private:
    void discardTemporary();

    juce::AudioProcessor& processor;
    juce::int64 renderedSamples = 0;
    double sampleRate = 0.0;
    juce::StringArray warnings;
    juce::File output, resolvedOutput, temporary;
    int cleanupSlot = -1;
    juce::String outputName;
    std::optional<juce::MemoryBlock> stream; // the finished WAV for standard output
};

} // namespace vornix
