#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// Runs the real renderer binary and collects its exit code and everything it printed.
struct RendererRun
{
    int exitCode;
    juce::String output;
};

inline RendererRun runRenderer (const juce::StringArray& arguments)
{
    juce::StringArray command { VORNIX_RENDER_BINARY };
    command.addArray (arguments);

    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, "could not start " + command.joinIntoString (" ") };

    auto text = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return { (int) process.getExitCode(), text };
}

// The renderer's failure contract: a non-zero exit and one line that says what went wrong.
inline void expectOneLineError (const RendererRun& run, const juce::String& expected)
{
    EXPECT_NE (run.exitCode, 0);
    EXPECT_TRUE (run.output.startsWith ("vornix-render: error: ")) << run.output;
    EXPECT_TRUE (run.output.contains (expected)) << run.output;
    EXPECT_EQ (run.output.trim().indexOfChar ('\n'), -1) << run.output;
}
