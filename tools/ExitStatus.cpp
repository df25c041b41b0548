/*
 * Holds the fixed table that pairs each exit status with its meaning, built once as a
 * function-local static, and formats it as text.
 */
#include "ExitStatus.h"

namespace vornix
{

const std::array<ExitStatusTable::Row, 6>& ExitStatusTable::rows()
{
    static const std::array<Row, 6> table { {
        { ExitStatus::success, "every file was rendered and written (warnings may have been printed)" },
        { ExitStatus::renderFailed, "the render itself failed (the processor refused the input's channel layout)" },
        { ExitStatus::usage, "usage: unknown option, bad value, missing or clashing files; nothing was written" },
        { ExitStatus::unreadableInput, "an input (audio, --state or --preset file) could not be read; nothing written" },
        { ExitStatus::unwritableOutput, "an output could not be written (no folder, read-only, disk full); old file kept" },
        { ExitStatus::someFilesFailed, "with -o DIR: at least one file failed, each named on stderr; the others were written" },
    } };
    return table;
}

juce::String ExitStatusTable::describe()
{
    juce::String text;
    for (const auto& row : rows())
        text << "  " << (int) row.status << "  " << row.meaning << "\n";
    return text;
}

} // namespace vornix
