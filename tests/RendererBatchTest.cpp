// The renderer in scripts: several files into a folder, and WAV streams through pipes.
#include "BatchRenderer.h"
#include "RendererFixture.h"
#include "RendererProcess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace vornix::test;

namespace
{
class RendererBatch : public RendererFiles
{
protected:
    // Every entry of a folder, hidden ones included: nothing half-written may be left.
    static juce::StringArray entries (const juce::File& directory)
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (directory, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        names.sort (false);
        return names;
    }

    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    // Runs a shell pipeline in which $R is the renderer and $1... the given words;
    // the renderer's own exit status is what the pipeline writes to $STATUS.
    RendererRun runPipeline (const juce::String& pipeline, const juce::StringArray& words)
    {
        const auto statusFile = folder.getChildFile ("status");
        juce::StringArray command { "/bin/sh", "-c", "R=\"$0\"; STATUS=\"" + statusFile.getFullPathName() + "\"; " + pipeline, VORNIX_RENDER_BINARY };
        command.addArray (words);

        juce::ChildProcess process;
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return { -1, "could not start the shell" };

        auto text = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        const auto status = statusFile.loadFileAsString().trim();
        statusFile.deleteFile();
        return { status.isEmpty() ? -1 : status.getIntValue(), text };
    }
};
} // namespace

// One corrupt file among good ones: the good ones are written, each exactly as a
// render of its own would write it (the jobs share nothing), the corrupt one is
// named once, nothing half-written remains and the status says a file failed.
TEST_F (RendererBatch, AFailedFileStopsNoOtherAndTheStatusSaysSo)
{
    const auto first = writeSine ("first.wav", 2, 48000.0, 24000);
    const auto second = writeSine ("second.flac", 1, 44100.0, 30000);
    const auto corrupt = folder.getChildFile ("corrupt.wav");
    ASSERT_TRUE (corrupt.replaceWithText ("RIFF but not really a WAV file"));
    const auto out = folder.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    const juce::StringArray settings { "--set", "drive_parameter=60", "--set", "delay_time=120", "--tail", "0.2" };

    auto arguments = settings;
    arguments.addArray ({ "--jobs", "2", first.getFullPathName(), corrupt.getFullPathName(), second.getFullPathName(), "-o", out.getFullPathName() });
    const auto run = runRenderer (arguments);

    EXPECT_EQ (run.exitCode, (int) vornix::ExitStatus::someFilesFailed) << run.output;
    const auto lines = juce::StringArray::fromLines (run.output.trim());
    ASSERT_EQ (lines.size(), 2) << run.output;
    EXPECT_EQ (lines[0], "vornix-render: error: cannot read input \"" + corrupt.getFullPathName() + "\": not a WAV, AIFF, FLAC or Ogg Vorbis file");
    EXPECT_TRUE (lines[1].startsWith ("vornix-render: 2 files done, 1 failed; 1.58 s of audio in ")) << lines[1];
    EXPECT_TRUE (lines[1].endsWith ("x real time)")) << lines[1];
    EXPECT_EQ (entries (out), juce::StringArray ({ "first.wav", "second.flac" }));

    for (const auto& input : { first, second })
    {
        SCOPED_TRACE (input.getFileName());
        const auto alone = folder.getChildFile ("alone-" + input.getFileName());
        auto single = settings;
        single.addArray ({ "--quiet", input.getFullPathName(), alone.getFullPathName() });
        ASSERT_EQ (runRenderer (single).exitCode, 0);
        EXPECT_EQ (bytesOf (out.getChildFile (input.getFileName())), bytesOf (alone));
    }

    // Quiet: the summary goes, the error stays.
    arguments.insert (0, "--quiet");
    const auto quiet = runRenderer (arguments);
    EXPECT_EQ (quiet.exitCode, (int) vornix::ExitStatus::someFilesFailed);
    EXPECT_EQ (quiet.output.trim(), lines[0]);
}

TEST (RendererBatchNames, EachInputKeepsItsNameAndWritableFormatAndClashesAreRefused)
{
    struct Case { juce::StringArray inputs; juce::StringArray outputs; const char* refusal; };
    const Case cases[] = {
        { { "/a/x.wav", "/a/y.FLAC", "/b/z.aif", "/b/w.aiff" }, { "/o/x.wav", "/o/y.FLAC", "/o/z.aif", "/o/w.aiff" }, nullptr },
        { { "/a/song.ogg", "/a/take.2.wav" }, { "/o/song.wav", "/o/take.2.wav" }, nullptr },
        { { "/a/x.wav", "/b/x.wav" }, {}, "inputs \"/a/x.wav\" and \"/b/x.wav\" would both be written to \"/o/x.wav\"" },
        { { "/a/x.ogg", "/a/x.wav" }, {}, "inputs \"/a/x.ogg\" and \"/a/x.wav\" would both be written to \"/o/x.wav\"" },
        { { "/o/x.wav" }, {}, "the output \"/o/x.wav\" is the input file \"/o/x.wav\"; refusing to overwrite it" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.inputs.joinIntoString (" "));
        vornix::RenderOptions options;
        options.outputFolder = juce::File ("/o");
        for (const auto& input : c.inputs)
            options.batchInputs.add (juce::File (input));

        juce::Array<juce::File> outputs;
        const auto planned = vornix::BatchRenderer::planOutputs (options, outputs);
        if (c.refusal != nullptr)
        {
            EXPECT_EQ (planned.getStatus(), vornix::ExitStatus::usage);
            EXPECT_TRUE (planned.getErrorMessage().startsWith (c.refusal)) << planned.getErrorMessage();
            continue;
        }

        ASSERT_TRUE (planned.wasOk()) << planned.getErrorMessage();
        juce::StringArray paths;
        for (const auto& output : outputs)
            paths.add (output.getFullPathName());
        EXPECT_EQ (paths, c.outputs);
    }
}

// Through real pipes on both sides, as between sox or ffmpeg: the stream out has
// no seekable file behind it yet carries its true sizes, equals the file render
// byte for byte, and standard output holds nothing but it.
TEST_F (RendererBatch, AWavStreamThroughPipesEqualsTheFileRender)
{
    const auto input = writeSine ("in.wav", 2, 48000.0, 20000);
    const auto reference = folder.getChildFile ("reference.wav");
    ASSERT_EQ (runRenderer ({ "--quiet", "--preset", "Warm", "--tail", "0.1", input.getFullPathName(), reference.getFullPathName() }).exitCode, 0);

    const auto piped = folder.getChildFile ("piped.wav");
    const auto run = runPipeline ("cat \"$1\" | { \"$R\" --preset Warm --tail 0.1 - -; echo $? >\"$STATUS\"; } | cat >\"$2\"",
                                  { input.getFullPathName(), piped.getFullPathName() });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_EQ (run.output, "vornix-render: wrote 24800 frames to standard output\n");
    EXPECT_EQ (bytesOf (piped), bytesOf (reference));

    // Round trip: our stream back in through a pipe, out into a file, as a file's own
    // render of the stream would be.
    const auto again = folder.getChildFile ("again.wav");
    const auto fromFile = folder.getChildFile ("from-file.wav");
    ASSERT_EQ (runRenderer ({ "--quiet", reference.getFullPathName(), fromFile.getFullPathName() }).exitCode, 0);
    const auto back = runPipeline ("cat \"$1\" | \"$R\" --quiet - \"$2\"; echo $? >\"$STATUS\"", { piped.getFullPathName(), again.getFullPathName() });
    EXPECT_EQ (back.exitCode, 0) << back.output;
    EXPECT_EQ (back.output, "");
    EXPECT_EQ (bytesOf (again), bytesOf (fromFile));
}

// A writer on a pipe cannot go back to fill in sizes, so its header carries a
// placeholder: such a stream renders every frame present, without a warning, and
// leaves no spooled copy behind. A stream that is not audio is a clear error.
TEST_F (RendererBatch, StreamedHeadersRenderWhatIsPresentAndBadStreamsFailClearly)
{
    const auto input = writeSine ("in.wav", 2, 48000.0, 6000, 16);
    auto bytes = bytesOf (input);
    auto* header = static_cast<char*> (bytes.getData());
    const auto data = std::string (header, 256).find ("data");
    ASSERT_NE (data, std::string::npos);
    for (const auto sizeField : { (size_t) 4, data + 4 })
        std::memset (header + sizeField, 0xff, 4);
    const auto streamed = folder.getChildFile ("streamed.wav");
    ASSERT_TRUE (streamed.replaceWithData (bytes.getData(), bytes.getSize()));

    const auto reference = folder.getChildFile ("reference.wav");
    ASSERT_EQ (runRenderer ({ "--quiet", input.getFullPathName(), reference.getFullPathName() }).exitCode, 0);

    const auto spool = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto spoolsBefore = spool.getNumberOfChildFiles (juce::File::findFiles, ".vornix-stdin.*");

    const auto out = folder.getChildFile ("out.wav");
    const auto run = runPipeline ("cat \"$1\" | \"$R\" --quiet - - | cat >\"$2\"; \"$R\" --quiet - - <\"$1\" >/dev/null; echo $? >\"$STATUS\"",
                                  { streamed.getFullPathName(), out.getFullPathName() });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_EQ (run.output, "") << "no warning for a stream's placeholder size";
    EXPECT_EQ (bytesOf (out), bytesOf (reference));

    const auto garbage = runPipeline ("echo 'not audio at all' | \"$R\" - - >\"$1\"; echo $? >\"$STATUS\"", { out.getFullPathName() });
    EXPECT_EQ (garbage.exitCode, (int) vornix::ExitStatus::unreadableInput);
    EXPECT_EQ (garbage.output, "vornix-render: error: cannot read standard input: not a WAV, AIFF, FLAC or Ogg Vorbis file\n");
    EXPECT_EQ (out.getSize(), 0) << "nothing on standard output";

    EXPECT_EQ (spool.getNumberOfChildFiles (juce::File::findFiles, ".vornix-stdin.*"), spoolsBefore);

    // A terminal gets no stream: a forgotten redirection is a usage error.
    const auto onTerminal = runPipeline ("script -qec \"'$R' '$1' -\" /dev/null; echo $? >\"$STATUS\"", { input.getFullPathName() });
    EXPECT_EQ (onTerminal.exitCode, (int) vornix::ExitStatus::usage);
    EXPECT_TRUE (onTerminal.output.contains ("standard output is a terminal")) << onTerminal.output;
}
