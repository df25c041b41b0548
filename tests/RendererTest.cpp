// The renderer as users run it: the real binary, real files, its exit codes and messages.
#include "ExitStatus.h"
#include "OfflineRenderer.h"
#include "EditorSnapshot.h"
#include "PluginProcessor.h"
#include "RendererFixture.h"
#include "RendererProcess.h"
#include "state/ParameterTable.h"
#include "state/PresetDirectories.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <tuple>

using namespace vornix::test;

// Each input's channel count and sample rate must come through, and the output is always 32-bit
// float WAV, even for the AIFF input.
TEST_F (RendererFiles, RendersAtTheInputsRateAndChannelCountAsFloatWav)
{
    struct Case { const char* name; int channels; double rate; };
    const Case cases[] = { { "mono.wav", 1, 44100.0 }, { "stereo.aiff", 2, 48000.0 }, { "surround.wav", 6, 96000.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto input = writeSine (c.name, c.channels, c.rate, 5000);
        const auto output = folder.getChildFile (juce::String ("out-") + c.name).withFileExtension ("wav");

        // A block size of 300 does not divide 5000 frames, so the last block is a partial one.
        const auto run = runRenderer ({ "--quiet", "--block-size", "300", "--set", "drive_parameter=50",
                                        input.getFullPathName(), output.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        // A successful render under --quiet prints nothing at all.
        EXPECT_TRUE (run.output.isEmpty()) << run.output;

        auto reader = open (output);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ ((int) reader->numChannels, c.channels);
        // The rate must be unchanged: the output keeps the input's rate.
        EXPECT_EQ (reader->sampleRate, c.rate);
        EXPECT_EQ (reader->lengthInSamples, 5000);
        EXPECT_EQ (reader->bitsPerSample, 32u);
        EXPECT_TRUE (reader->usesFloatingPointData);

        juce::AudioBuffer<float> rendered (c.channels, 5000);
        reader->read (&rendered, 0, 5000, 0, true, true);
        // Checks channel 0 over frames 2000 to 4999, well after the start of the render.
        EXPECT_GT (rendered.getMagnitude (0, 2000, 3000), 0.05f);
    }
}

TEST_F (RendererFiles, SurroundFileKeepsItsSpeakerLayoutAndItsSurroundChannels)
{
    // A 7.1 file with side surrounds (mask 0x63F), which a plain 8-channel file (mask 0xFF) is not.
    using Set = juce::AudioChannelSet;
    // Eight channels in this order. The WAV writer records them as the file's channel mask.
    const auto layout = Set::channelSetWithChannels ({ Set::left, Set::right, Set::centre, Set::LFE, Set::leftSurround,
                                                       Set::rightSurround, Set::leftSurroundSide, Set::rightSurroundSide });
    const auto input = folder.getChildFile ("surround.wav");
    juce::AudioBuffer<float> buffer (8, 4800);
    for (int c = 0; c < 8; ++c)
        for (int i = 0; i < 4800; ++i)
            buffer.setSample (c, i, 0.3f * (float) std::sin (0.01 * (c + 1) * i));
    {
        auto stream = std::make_unique<juce::FileOutputStream> (input);
        // A 32-bit float input, so the bit-exact comparison below is possible.
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, layout, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, 4800);
    }
    // Confirms the input itself carries this layout before the render is judged on keeping it.
    ASSERT_EQ (open (input)->getChannelLayout(), layout);

    const auto output = folder.getChildFile ("out.wav");
    const auto run = runRenderer ({ "--quiet", input.getFullPathName(), output.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    auto reader = open (output);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getChannelLayout(), layout) << reader->getChannelLayout().getDescription();

    // Factor 1 has no latency: the channels beyond the front pair come out as they went in.
    juce::AudioBuffer<float> rendered (8, 4800);
    reader->read (&rendered, 0, 4800, 0, true, true);
    // Channels 2 to 7 are sampled every seventh frame and must equal the input exactly.
    for (int c = 2; c < 8; ++c)
        for (int i = 0; i < 4800; i += 7)
            ASSERT_EQ (rendered.getSample (c, i), buffer.getSample (c, i)) << "channel " << c << " sample " << i;
}

TEST_F (RendererFiles, TransportPlaysAt120BeatsPerMinuteUnlessTold)
{
    // "Beat" has synced LFOs: without --tempo it renders as with --tempo 120.
    const auto input = writeSine ("in.wav", 2, 48000.0, 48000);
    const auto plain = folder.getChildFile ("plain.wav");
    const auto at120 = folder.getChildFile ("at120.wav");
    // Same input and same preset, once without a tempo and once with --tempo 120.
    ASSERT_EQ (runRenderer ({ "--quiet", "--preset", "Beat", input.getFullPathName(), plain.getFullPathName() }).exitCode, 0);
    ASSERT_EQ (runRenderer ({ "--quiet", "--preset", "Beat", "--tempo", "120", input.getFullPathName(), at120.getFullPathName() }).exitCode, 0);

    juce::AudioBuffer<float> a (2, 48000), b (2, 48000);
    open (plain)->read (&a, 0, 48000, 0, true, true);
    open (at120)->read (&b, 0, 48000, 0, true, true);
    // Channel 0 must match sample for sample over the whole second.
    for (int i = 0; i < 48000; ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << i;
}

TEST_F (RendererFiles, TailExtendsTheRenderAndClampedValuesWarn)
{
    const auto input = writeSine ("in.wav", 2, 48000.0, 4800);
    const auto output = folder.getChildFile ("out.wav");

    // No --quiet, so warnings reach the output. A delay_time of 5000 is clamped, and the warning
    // must name it.
    const auto run = runRenderer ({ "--set", "delay_time=5000", "--set", "delay_feedback=0.5", "--tail", "0.5",
                                    "--tempo", "140", "--time-signature", "7/8",
                                    input.getFullPathName(), output.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("warning")) << run.output;
    EXPECT_TRUE (run.output.contains ("delay_time")) << run.output;

    auto reader = open (output);
    ASSERT_NE (reader, nullptr);
    // 0.5 s of tail at 48 kHz adds 24000 frames to the 4800 input frames.
    EXPECT_EQ (reader->lengthInSamples, 4800 + 24000);
}

// Every way a command line can fail, with the exit status a script sees for it.
TEST_F (RendererFiles, ErrorsAreOneLineWithTheirKindsExitStatusAndLeaveNoFiles)
{
    using vornix::ExitStatus;
    const auto input = writeSine ("in.wav", 2, 48000.0, 1000);
    // Recorded so the end of the test can prove that no case wrote into the input.
    const auto inputBytesBefore = input.getSize();
    const auto notAudio = folder.getChildFile ("notes.wav");
    ASSERT_TRUE (notAudio.replaceWithText ("this is not audio"));
    const auto output = folder.getChildFile ("out.wav").getFullPathName();
    const auto in = input.getFullPathName();
    const auto elsewhere = folder.getChildFile ("no/such/folder").getFullPathName();
    const auto twin = folder.getChildFile ("twin/in.wav").getFullPathName(); // never made: clashing names are refused first
    // An empty folder that is the target of the batch cases; it must stay empty.
    const auto batch = folder.getChildFile ("batch");
    ASSERT_TRUE (batch.createDirectory());

    struct Case { juce::StringArray arguments; const char* expected; ExitStatus status; };
    // expected is a fragment the single error line must contain, and status is the exact exit
    // code. The "/./" spelling names the input by another path and is still refused.
    const Case cases[] = {
        { { folder.getChildFile ("missing.wav").getFullPathName(), output }, "no such file", ExitStatus::unreadableInput },
        { { notAudio.getFullPathName(), output }, "not a WAV, AIFF, FLAC or Ogg Vorbis file", ExitStatus::unreadableInput },
        { { "--set", "no_such_parameter=1", in, output }, "unknown parameter ID", ExitStatus::usage },
        { { "--set", "drive_parameter=loud", in, output }, "malformed value", ExitStatus::usage },
        { { "--set", "drive_parameter", in, output }, "ID=VALUE", ExitStatus::usage },
        { { in, in }, "refusing to overwrite", ExitStatus::usage },
        { { in, folder.getFullPathName() + "/./in.wav" }, "refusing to overwrite", ExitStatus::usage },
        { { in, elsewhere + "/out.wav" }, "folder does not exist", ExitStatus::unwritableOutput },
        { { in, folder.getChildFile ("out.mp3").getFullPathName() }, ".wav", ExitStatus::usage },
        { { "--block-size", "0", in, output }, "--block-size", ExitStatus::usage },
        { { "--frobnicate", in, output }, "unknown option", ExitStatus::usage },
        { { "--state", notAudio.getFullPathName(), in, output }, "not a Vornix state chunk", ExitStatus::unreadableInput },
        { { "--state", folder.getChildFile ("none.state").getFullPathName(), in, output }, "cannot read state file", ExitStatus::unreadableInput },
        { { "--save-state", output, in, output }, "--save-state", ExitStatus::usage },
        { { "--snapshot", folder.getChildFile ("editor.jpg").getFullPathName(), in, output }, ".png", ExitStatus::usage },
        { { "--snapshot-at", "1", in, output }, "--snapshot-at needs --snapshot", ExitStatus::usage },
        { { "--snapshot-scale", "1.5", in, output }, "--snapshot-scale needs --snapshot", ExitStatus::usage },
        { { "--snapshot", folder.getChildFile ("editor.png").getFullPathName(), "--snapshot-scale", "3", in, output }, "0.75 to 2", ExitStatus::usage },
        { { "--snapshot", folder.getChildFile ("editor.png").getFullPathName(), "--snapshot-scale", "big", in, output }, "0.75 to 2", ExitStatus::usage },
        { { "--snapshot", elsewhere + "/editor.png", in, output }, "editor.png", ExitStatus::unwritableOutput },
        { { in }, "INPUT and an OUTPUT", ExitStatus::usage },
        { { in, output, notAudio.getFullPathName() }, "INPUT and an OUTPUT", ExitStatus::usage },
        { { "--json", in, output }, "--json goes with --list-params or --list-presets", ExitStatus::usage },
        // A batch into a folder.
        { { in, "-o", elsewhere }, "the folder does not exist", ExitStatus::unwritableOutput },
        { { in, "-o", in }, "it is not a folder", ExitStatus::unwritableOutput },
        { { in, "-o", folder.getFullPathName() }, "refusing to overwrite it", ExitStatus::usage },
        { { in, twin, "-o", batch.getFullPathName() }, "would both be written to", ExitStatus::usage },
        { { "-o", elsewhere }, "at least one INPUT", ExitStatus::usage },
        { { "-", "-o", elsewhere }, "standard input (-) renders alone", ExitStatus::usage },
        { { "--jobs", "0", in, "-o", elsewhere }, "--jobs must be a whole number from 1 to 64", ExitStatus::usage },
        { { "--save-state", folder.getChildFile ("s.state").getFullPathName(), in, "-o", elsewhere }, "not -o DIR", ExitStatus::usage },
        { { "--state", notAudio.getFullPathName(), in, "-o", batch.getFullPathName() }, "not a Vornix state chunk", ExitStatus::unreadableInput },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto run = runRenderer (c.arguments);
        expectOneLineError (run, c.expected);
        // The numeric value of each ExitStatus is what a script sees.
        EXPECT_EQ (run.exitCode, (int) c.status);
    }

    // Nothing but the two inputs remains: no output, no temporary left behind.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 2);
    EXPECT_EQ (batch.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
    // The input keeps its byte count after every case.
    EXPECT_EQ (input.getSize(), inputBytesBefore);
}

TEST_F (RendererFiles, ListsEveryParameter)
{
    // Without --json the listing is plain text lines.
    const auto run = runRenderer ({ "--list-params" });
    ASSERT_EQ (run.exitCode, 0);
    EXPECT_TRUE (run.output.contains ("hp_parameter"));
    EXPECT_TRUE (run.output.contains ("oversampling_parameter"));
    EXPECT_EQ (juce::StringArray::fromLines (run.output.trim()).size(), 78); // header and 77 rows
}

// Scripts read the JSON: every row of the table, values exactly the table's floats.
TEST_F (RendererFiles, ListsEveryParameterAsJson)
{
    const auto run = runRenderer ({ "--list-params", "--json" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    juce::var parsed;
    // The whole output must parse as JSON, so nothing else may be printed with it.
    ASSERT_TRUE (juce::JSON::parse (run.output, parsed).wasOk()) << run.output;
    ASSERT_TRUE (parsed.isArray());
    const auto& rows = vornix::ParameterTable::rows();
    // One JSON entry per table row, in table order.
    ASSERT_EQ (parsed.size(), (int) rows.size());

    for (int i = 0; i < parsed.size(); ++i)
    {
        const auto& entry = parsed[i];
        const auto& row = rows[(size_t) i];
        SCOPED_TRACE (row.id);
        EXPECT_EQ ((int) entry["index"], i);
        EXPECT_EQ (entry["id"].toString(), row.id);
        EXPECT_EQ (entry["name"].toString(), row.name);
        // JSON carries doubles, and narrowing back to float must give the table's value exactly,
        // so the printed numbers must round-trip.
        EXPECT_EQ ((float) (double) entry["minimum"], row.minimum);
        EXPECT_EQ ((float) (double) entry["maximum"], row.maximum);
        EXPECT_EQ ((float) (double) entry["default"], row.defaultValue);
        EXPECT_EQ ((float) (double) entry["step"], row.interval);
        EXPECT_EQ ((float) (double) entry["skew"], row.skew);
    }
}

// Help and version are for people and scripts alike: standard output, status 0.
TEST_F (RendererFiles, HelpShowsEveryOptionAndExitStatusAndVersionIsTheProjects)
{
    const auto help = runRenderer ({ "--help" });
    ASSERT_EQ (help.exitCode, 0);
    EXPECT_TRUE (help.output.startsWith ("usage: vornix-render [options] INPUT OUTPUT\n       vornix-render [options] INPUT... -o DIR\n"))
        << help.output;
    // Each exit status row must appear as two spaces, its number, two spaces and its meaning.
    for (const auto& row : vornix::ExitStatusTable::rows())
        EXPECT_TRUE (help.output.contains ("  " + juce::String ((int) row.status) + "  " + row.meaning)) << row.meaning;

    // Every option the help names is one the parser takes: each works after "--help".
    juce::StringArray spelled;
    // Option lines start with "  -", or with "      --" for long-only options. The option is the
    // first word cut at a comma, so a line like "  -o, ..." yields "-o".
    for (const auto& line : juce::StringArray::fromLines (help.output))
        if (line.startsWith ("  -") || line.startsWith ("      --"))
            spelled.add (line.trim().upToFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (",", false, false));
    // A lower bound that catches a scan matching no option lines.
    EXPECT_GE (spelled.size(), 22);
    for (const auto& option : spelled)
    {
        vornix::RenderOptions options;
        // Parsed in-process, with "--help" first and "1" supplied for options that take a value.
        // Only an "unknown option" message counts as a failure.
        const auto parsed = vornix::RenderOptions::parse ({ "--help", option, "1" }, options);
        EXPECT_FALSE (parsed.getErrorMessage().contains ("unknown option")) << option;
    }

    const auto version = runRenderer ({ "--version" });
    EXPECT_EQ (version.exitCode, 0);
    // The output is exactly the program name, the project version and a newline.
    EXPECT_EQ (version.output, "vornix-render " VORNIX_PROJECT_VERSION "\n");
}

TEST_F (RendererFiles, StateFilesCarrySettingsBetweenRenders)
{
    const auto input = writeSine ("in.wav", 2, 48000.0, 2000);
    const auto first = folder.getChildFile ("first.state");
    const auto second = folder.getChildFile ("second.state");

    // The first run sets two parameters and saves the state. The second run loads that file and
    // saves it again.
    auto run = runRenderer ({ "--quiet", "--set", "drive_parameter=33", "--set", "delay_time=1234", "--save-state", first.getFullPathName(),
                              input.getFullPathName(), folder.getChildFile ("a.wav").getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    run = runRenderer ({ "--quiet", "--state", first.getFullPathName(), "--save-state", second.getFullPathName(),
                         input.getFullPathName(), folder.getChildFile ("b.wav").getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    juce::MemoryBlock a, b;
    ASSERT_TRUE (first.loadFileAsData (a));
    ASSERT_TRUE (second.loadFileAsData (b));
    // The two files must be byte-identical, so loading a state and saving it again loses nothing.
    EXPECT_EQ (a, b);

    // Skips the first 8 bytes and the last byte, and reads what lies between as UTF-8 text.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (a.getData()) + 8, (int) a.getSize() - 9);
    // The 1234 set on the command line is stored with one decimal place.
    EXPECT_TRUE (text.contains ("id=\"delay_time\" value=\"1234.0\"")) << text;
}

TEST_F (RendererFiles, SnapshotPicturesTheEditorShowingTheRender)
{
    const auto input = writeSine ("in.wav", 2, 48000.0, 48000);
    const auto output = folder.getChildFile ("out.wav");
    const auto picture = folder.getChildFile ("editor.png");

    const auto run = runRenderer ({ "--quiet", "--snapshot", picture.getFullPathName(), "--snapshot-at", "0.5",
                                    input.getFullPathName(), output.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (output.existsAsFile());

    const auto image = juce::ImageFileFormat::loadFrom (picture);
    ASSERT_TRUE (image.isValid());
    // 858 × 565 at the default scale, which is the base for the scaled sizes checked in the next
    // test.
    EXPECT_EQ (image.getWidth(), 858);
    EXPECT_EQ (image.getHeight(), 565);

    // Mid-signal the scope traces leave the middle line and the spectrum rises off the floor.
    const auto countLit = [&image] (juce::Rectangle<int> area)
    {
        // Counts the pixels in a rectangle that are brighter than 0.2.
        int lit = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.2f)
                    ++lit;
        return lit;
    };
    // Rectangles are x, y, width, height: the upper part of the scope, then the spectrum area
    // beside it.
    EXPECT_GT (countLit ({ 6, 85 + 10, 420, 70 }), 200) << "scope, upper part";
    EXPECT_GT (countLit ({ 432, 85 + 10, 420, 150 }), 20) << "spectrum above the floor";
}

// The picture at another size, and with the preset the render used named in the
// preset box: the same pixels as an editor showing that preset chosen.
TEST_F (RendererFiles, SnapshotAtAScaleNamesThePresetTheRenderUsed)
{
    const auto input = writeSine ("in.wav", 2, 48000.0, 4800);
    const auto picture = folder.getChildFile ("editor.png");

    // 858 × 1.5 = 1287 and 565 × 1.5 = 847.5, which comes out as 848. At scale 2 both sides double
    // exactly.
    for (const auto& [scale, width, height] : { std::tuple ("1.5", 1287, 848), std::tuple ("2", 1716, 1130) })
    {
        const auto run = runRenderer ({ "--quiet", "--preset", "Warm", "--snapshot", picture.getFullPathName(), "--snapshot-scale", scale,
                                        input.getFullPathName(), folder.getChildFile ("out.wav").getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        const auto image = juce::ImageFileFormat::loadFrom (picture);
        EXPECT_EQ (image.getWidth(), width) << scale;
        EXPECT_EQ (image.getHeight(), height) << scale;
    }

    // A third render, at the default scale, gives the picture that the in-process renders below
    // are compared against.
    const auto run = runRenderer ({ "--quiet", "--preset", "Warm", "--snapshot", picture.getFullPathName(),
                                    input.getFullPathName(), folder.getChildFile ("out.wav").getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    const auto rendered = juce::ImageFileFormat::loadFrom (picture);

    // The preset box: 216 × 24 at (40, 55).
    const juce::Rectangle<int> box { 40, 55, 216, 24 };
    // Renders the editor in-process with presetId as the current preset, then counts the pixels in
    // the box that differ from the renderer's picture.
    const auto boxDiffers = [&] (int presetId)
    {
        QuorAudioPluginProcessor processor;
        processor.currentPresetIndex.store (presetId);
        const auto expected = vornix::EditorSnapshot::render (processor);
        int differing = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                differing += expected.getPixelAt (x, y) != rendered.getPixelAt (x, y) ? 1 : 0;
        return differing;
    };

    // Index 2 must reproduce the box exactly, and index 1 must differ in more than 20 pixels,
    // which shows the comparison can tell presets apart.
    EXPECT_EQ (boxDiffers (2), 0) << "the box names Warm";
    EXPECT_GT (boxDiffers (1), 20) << "not Default";
}

// The editor's tool bar lists the preset folders; on a render's output a folder
// nobody made is no news, so the picture comes without a word.
TEST_F (RendererFiles, SnapshotSaysNothingOfPresetFoldersNobodyMade)
{
    const auto input = writeSine ("in.wav", 2, 48000.0, 4800);
    const char* variables[] { vornix::PresetDirectories::commonOverrideVariable, vornix::PresetDirectories::userOverrideVariable };

    // Each variable's current value is kept for restoring after the run; an unset variable is kept
    // as an empty string.
    std::vector<std::string> saved;
    for (const auto* variable : variables)
    {
        saved.emplace_back (std::getenv (variable) != nullptr ? std::getenv (variable) : "");
        ::setenv (variable, folder.getChildFile (juce::String ("absent-") + variable).getFullPathName().toRawUTF8(), 1);
    }

    // The child process started here inherits the overridden variables pointing at folders that do
    // not exist.
    const auto run = runRenderer ({ "--quiet", "--snapshot", folder.getChildFile ("editor.png").getFullPathName(),
                                    input.getFullPathName(), folder.getChildFile ("out.wav").getFullPathName() });

    // Restored right after the run, before any expectation is checked.
    for (size_t i = 0; i < saved.size(); ++i)
        ::setenv (variables[i], saved[i].c_str(), 1);

    EXPECT_EQ (run.exitCode, 0);
    // Not even a warning is printed: the output is exactly empty.
    EXPECT_EQ (run.output, "");
    EXPECT_TRUE (folder.getChildFile ("editor.png").existsAsFile());
}

TEST (RendererArguments, WordsThatAreNotUtf8AreRefusedBeforeTheyBecomeStrings)
{
    // decodeArguments skips argv[0], so five words give four, and words[2] is the file name, whose
    // bytes are valid UTF-8.
    const char* good[] = { "vornix-render", "--set", "drive_parameter=5", "caf\xc3\xa9.wav", "out.wav" };
    juce::StringArray words;
    ASSERT_TRUE (vornix::RenderOptions::decodeArguments (5, good, words).wasOk());
    EXPECT_EQ (words.size(), 4);
    EXPECT_EQ (words[2], juce::String::fromUTF8 ("caf\xc3\xa9.wav"));

    // A single byte above 0x7f with no continuation byte after it is invalid UTF-8. Decoding must
    // fail, and the message must name argument 2, the offending word.
    const char* latin1[] = { "vornix-render", "in.wav", "caf\xe9.wav" };
    const auto refused = vornix::RenderOptions::decodeArguments (3, latin1, words);
    EXPECT_TRUE (refused.failed());
    EXPECT_TRUE (refused.getErrorMessage().contains ("argument 2")) << refused.getErrorMessage();
}
