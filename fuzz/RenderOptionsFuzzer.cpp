// Feeds arbitrary command lines to the renderer's option parser (arguments
// separated by zero bytes). It must never crash, and whatever it accepts must
// be within the limits the renderer relies on.
#include "RenderOptions.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Split into words as a shell would hand them over: argv[0] first, then the words.
    std::vector<std::string> words { "vornix-render" };
    const auto* text = reinterpret_cast<const char*> (data);
    size_t start = 0;

    for (size_t i = 0; i <= size; ++i)
        if (i == size || data[i] == 0)
        {
            words.emplace_back (text + start, i - start);
            start = i + 1;
        }

    std::vector<const char*> argv;
    for (const auto& word : words)
        argv.push_back (word.c_str());

    juce::StringArray arguments;
    if (vornix::RenderOptions::decodeArguments ((int) argv.size(), argv.data(), arguments).failed())
        return 0;

    vornix::RenderOptions options;
    if (vornix::RenderOptions::parse (arguments, options).wasOk())
    {
        if (options.blockSize < 1 || options.blockSize > 65536 || options.tailSeconds < 0.0 || options.tailSeconds > 3600.0)
            __builtin_trap();

        for (const auto& [id, value] : options.parameterValues)
            if (! std::isfinite (value))
                __builtin_trap();

        if (options.tempo && ! (*options.tempo > 0.0 && *options.tempo <= 1000.0))
            __builtin_trap();

        if (options.jobs < 1 || options.jobs > vornix::RenderOptions::maximumJobs)
            __builtin_trap();

        // A batch has inputs and never reads standard input.
        const bool renders = ! options.showHelp && ! options.showVersion && ! options.listParameters && ! options.listPresets;
        if (renders && options.isBatch() && (options.batchInputs.isEmpty() || options.inputIsStream))
            __builtin_trap();
    }

    return 0;
}
