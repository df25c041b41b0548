#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace vornix
{

// What the renderer's exit status tells a script, one row per status. --help and
// the README print this table; nothing else defines the numbers.
enum class ExitStatus
{
    success = 0,
    renderFailed = 1,
    usage = 2,
    unreadableInput = 3,
    unwritableOutput = 4,
    someFilesFailed = 5
};

class ExitStatusTable
{
public:
    struct Row
    {
        ExitStatus status;
        const char* meaning;
    };

    static const std::array<Row, 6>& rows();

    // The table as --help prints it: one "  N  meaning" line per row.
    static juce::String describe();
};

} // namespace vornix
