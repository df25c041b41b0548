#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

namespace vornix
{

// What one run of the renderer was asked to do, parsed from its command line.
struct RenderOptions
{
    static constexpr int maximumJobs = 64;

    juce::File input;                        // INPUT OUTPUT: one file rendered to another
    juce::File output;
    bool inputIsStream = false;              // INPUT "-": a WAV stream on standard input
    bool outputIsStream = false;             // OUTPUT "-": a WAV stream on standard output
    juce::Array<juce::File> batchInputs;     // INPUT... -o DIR: each file into the folder
    std::optional<juce::File> outputFolder;  // -o DIR
    int jobs = 1;                            // --jobs: files rendered at once in a batch
    std::vector<std::pair<juce::String, float>> parameterValues; // --set, in the order given
    int blockSize = 512;
    int bitDepth = 32; // 32 writes floating point where the format allows it
    std::optional<double> tempo;
    std::optional<std::pair<int, int>> timeSignature;
    double tailSeconds = 0.0;
    std::optional<juce::File> stateFile;     // --state: a host state chunk applied before --set
    std::optional<juce::File> saveStateFile; // --save-state: the chunk after the render
    int factoryPreset = -1;                  // --preset NAME: 0-based built-in preset, applied after --state
    std::optional<juce::File> presetFile;    // --preset FILE.vornix: a preset file, applied after --state
    std::optional<juce::File> savePresetFile; // --save-preset: the settings after the render as a preset file
    bool listPresets = false;
    std::optional<juce::File> snapshot;      // --snapshot: a PNG picture of the editor
    std::optional<double> snapshotSeconds;   // --snapshot-at: when to take it (default: after the render)
    float snapshotScale = 1.0f;              // --snapshot-scale: the editor's size factor in the picture
    bool quiet = false;
    bool force = false;                      // --force: replace read-only outputs
    bool listParameters = false;
    bool json = false;                       // --json: the lists as JSON for scripts
    bool showHelp = false;
    bool showVersion = false;

    bool isBatch() const noexcept { return outputFolder.has_value(); }

    // Fails with a one-line message on unknown options, missing or malformed values.
    static juce::Result parse (const juce::StringArray& arguments, RenderOptions& result);

    // Generated from the option table and the exit status table.
    static juce::String usage();

    // "vornix-render 1.2.0", the project's version.
    static juce::String version();

    // The command line's words as strings (argv[1] on). Fails on bytes that are not
    // UTF-8: the framework's strings would read past the end of such text.
    static juce::Result decodeArguments (int argc, const char* const* argv, juce::StringArray& result);
};

} // namespace vornix
