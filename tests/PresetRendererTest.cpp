// The renderer's preset options, run as users run them: the real binary, with the
// preset folders pointed at scratch folders through the override variables.
#include "state/FactoryPresets.h"
#include "state/PresetFile.h"
#include "PresetFixture.h"
#include "ProcessorFixture.h"
#include "RendererProcess.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

using namespace vornix;
using namespace vornix::test;

namespace
{
// Adds to the scratch folders a stereo 48 kHz 32-bit WAV at root/in.wav, which every test renders.
// It also has helpers that read rendered audio and saved preset values back.
class PresetRenderer : public PresetFolders
{
protected:
    void SetUp() override
    {
        // Must run first, because it creates root and points the override variables there; input
        // lives under root, so TearDown removes it too.
        PresetFolders::SetUp();
        input = root.getChildFile ("in.wav");

        // Two channels of a decaying chord, loud enough to drive every stage.
        juce::AudioBuffer<float> buffer (2, 9600);
        // A decaying envelope exp(-i/4000) falls to about 0.09 of its start by sample 9599.
        // Channel 1's first sine runs at twice channel 0's rate (0.10 vs 0.05 rad per sample), so
        // the channels differ.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, 0.6f * std::exp (-i / 4000.0f)
                                            * (float) (std::sin (0.05 * i * (c + 1)) + 0.5 * std::sin (0.13 * i)));

        auto stream = std::make_unique<juce::FileOutputStream> (input);
        juce::WavAudioFormat wav;
        // The writer takes the stream only on success. The release comes after the null check, so
        // on failure the unique_ptr still deletes the stream when ASSERT_NE returns.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 2, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        // The writer is destroyed when SetUp ends, which finishes the WAV file before any test
        // runs the renderer on it.
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }

    // Returns an empty buffer when no registered format can open the file, so a missing render
    // fails the sample-count checks instead of crashing.
    static juce::AudioBuffer<float> read (const juce::File& file)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        return buffer;
    }

    // Finds the first element whose id attribute matches and returns its value attribute as text.
    // The two sentinels make a failed EXPECT_EQ show why the value was not found.
    static juce::String valueIn (const juce::File& preset, const juce::String& id)
    {
        auto xml = juce::parseXML (preset);
        if (xml == nullptr)
            return "(not XML)";
        auto* child = xml->getChildByAttribute ("id", id);
        return child != nullptr ? child->getStringAttribute ("value") : "(absent)";
    }

    juce::File input;
};
} // namespace

// Numbering runs on across both sections. Files from the common folder follow the seven built-ins
// under Factory Presets, ordered Bass before Organ. ".vornix" is dropped from Organ while
// "Bass.VORNIX" is shown in full. Two user files differing only in case are both listed, Lead
// before lead.
TEST_F (PresetRenderer, ListsThePresetBoxAsNumbered)
{
    touch (directories.common, "Organ.vornix");
    touch (directories.common, "Bass.VORNIX");
    touch (directories.user, "lead.vornix");
    touch (directories.user, "Lead.vornix");

    // The whole output is compared, so any extra line or spacing change fails the test; numbers
    // are right-aligned to three columns.
    const auto run = runRenderer ({ "--list-presets" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (run.output, "Factory Presets\n"
                           "  1  Default\n  2  Warm\n  3  Warp\n  4  Break\n  5  Destroy\n  6  Thrash\n  7  Beat\n"
                           "  8  Bass.VORNIX\n  9  Organ\n"
                           "User Presets\n"
                           " 10  Lead\n 11  lead\n");

    // With the user folder gone, the heading is still printed with a placeholder line, and the run
    // still exits with 0.
    directories.user.deleteRecursively();
    const auto withoutUser = runRenderer ({ "--list-presets" });
    ASSERT_EQ (withoutUser.exitCode, 0);
    EXPECT_TRUE (withoutUser.output.contains ("User Presets\n"));
    EXPECT_TRUE (withoutUser.output.contains ("No User Presets Available")) << withoutUser.output;
}

// The same list for scripts: each item's id, name, section and file, as JSON alone.
TEST_F (PresetRenderer, ListsThePresetBoxAsJson)
{
    // The quoted name checks JSON escaping. The common-folder file appears with section
    // "installed" here, though the text list shows it under Factory Presets.
    const auto organ = touch (directories.common, "Organ.vornix");
    const auto lead = touch (directories.user, "Lead \"live\".vornix");

    const auto run = runRenderer ({ "--list-presets", "--json" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    juce::var parsed;
    ASSERT_TRUE (juce::JSON::parse (run.output, parsed).wasOk()) << run.output;
    ASSERT_TRUE (parsed.isArray());
    // Seven built-ins plus the two files.
    ASSERT_EQ (parsed.size(), FactoryPresets::count + 2) << run.output;

    for (int i = 0; i < FactoryPresets::count; ++i)
    {
        EXPECT_EQ ((int) parsed[i]["id"], i + 1);
        EXPECT_EQ (parsed[i]["name"].toString(), FactoryPresets::names()[(size_t) i]);
        EXPECT_EQ (parsed[i]["section"].toString(), "factory");
        // Built-in items carry no file key, which reads back as void or undefined.
        EXPECT_TRUE (parsed[i]["file"].isVoid() || parsed[i]["file"].isUndefined());
    }

    struct Expected { int id; const char* name; const char* section; juce::File file; };
    const Expected files[] = { { 8, "Organ", "installed", organ }, { 9, "Lead \"live\"", "user", lead } };
    for (const auto& expected : files)
    {
        // Ids are 1-based, so item id - 1 is its index; ids 8 and 9 assume the seven built-ins
        // shown in the text-list test.
        const auto& item = parsed[expected.id - 1];
        EXPECT_EQ ((int) item["id"], expected.id);
        EXPECT_EQ (item["name"].toString(), expected.name);
        EXPECT_EQ (item["section"].toString(), expected.section);
        EXPECT_EQ (item["file"].toString(), expected.file.getFullPathName());
    }

    // Folders nobody made are no error for a script: the output is still JSON alone.
    directories.common.deleteRecursively();
    directories.user.deleteRecursively();
    // Missing folders still give exit code 0 and a JSON array holding only the built-ins.
    const auto withoutFolders = runRenderer ({ "--list-presets", "--json" });
    ASSERT_EQ (withoutFolders.exitCode, 0);
    ASSERT_TRUE (juce::JSON::parse (withoutFolders.output, parsed).wasOk()) << withoutFolders.output;
    EXPECT_EQ (parsed.size(), FactoryPresets::count) << withoutFolders.output;
}

// The same settings, once saved by the plug-in's own PresetFile::save and once given as --set
// arguments, must render bit-identical audio. A defaults render must then differ clearly.
TEST_F (PresetRenderer, AFileSavedByThePluginRendersAsTheSameSettingsGivenWithSet)
{
    // Non-default settings spread over the chain, as the plug-in would save them.
    const std::pair<const char*, float> settings[] = {
        { "drive_parameter", 40.0f }, { "crossfade_parameter", 0.3f }, { "vornix_parameter", 20.0f },
        { "bit_depth_parameter", 12.0f }, { "delay_time", 120.0f }, { "delay_feedback", 0.5f },
        { "filter_cutoff_parameter", 6000.0f }, { "filter_resonance_parameter", 1.707f },
        { "mix_parameter", 80.0f }, { "stereo_width_parameter", 1.4f }, { "oversampling_parameter", 1.0f },
    };

    QuorAudioPluginProcessor plugin;
    // Each setting becomes "--set id=value", with the value formatted by juce::String(float), so
    // the file and the arguments carry the same numbers.
    juce::StringArray setArguments { "--quiet" };
    for (const auto& [id, value] : settings)
    {
        // The in-process plugin serves only to produce a preset file from its parameter state; it
        // never processes audio here.
        setRaw (plugin, id, value);
        setArguments.addArray ({ "--set", juce::String (id) + "=" + juce::String (value) });
    }
    const auto preset = directories.user.getChildFile ("Saved.vornix");
    ASSERT_TRUE (PresetFile::save (plugin.parameters, preset).wasOk());

    const auto viaPreset = root.getChildFile ("preset.wav");
    const auto viaSet = root.getChildFile ("set.wav");
    auto run = runRenderer ({ "--quiet", "--preset", preset.getFullPathName(), input.getFullPathName(), viaPreset.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    setArguments.addArray ({ input.getFullPathName(), viaSet.getFullPathName() });
    run = runRenderer (setArguments);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto a = read (viaPreset);
    const auto b = read (viaSet);
    // The rendered length must equal the input's 9600 samples for both runs.
    ASSERT_EQ (a.getNumSamples(), 9600);
    ASSERT_EQ (b.getNumSamples(), 9600);
    // Guards against two equally silent renders passing the exact comparison below.
    EXPECT_GT (a.getMagnitude (0, 9600), 0.05f);

    // Exact float equality over both channels; a single differing sample fails the test.
    int differing = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            differing += a.getSample (c, i) != b.getSample (c, i) ? 1 : 0;
    EXPECT_EQ (differing, 0);

    // And the defaults render differently, so the comparison above means something.
    const auto plain = root.getChildFile ("plain.wav");
    ASSERT_EQ (runRenderer ({ "--quiet", input.getFullPathName(), plain.getFullPathName() }).exitCode, 0);
    const auto c = read (plain);
    float largest = 0.0f;
    // Only channel 0 is compared; a largest difference above 0.01 shows the settings change the
    // sound.
    for (int i = 0; i < c.getNumSamples(); ++i)
        largest = std::max (largest, std::abs (c.getSample (0, i) - a.getSample (0, i)));
    EXPECT_GT (largest, 0.01f);
}

// The built-in "thrash" is found by its lowercase name. --set then overrides drive, and
// --save-preset writes the combined state, adding ".vornix" to a bare name.
TEST_F (PresetRenderer, BuiltInPresetsApplyBeforeSetAndSavePresetWritesTheResult)
{
    const auto saved = directories.user.getChildFile ("After");
    const auto output = root.getChildFile ("out.wav");
    const auto run = runRenderer ({ "--quiet", "--preset", "thrash", "--set", "drive_parameter=10",
                               "--save-preset", saved.getFullPathName(), input.getFullPathName(), output.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // No extension given: ".vornix" is added.
    const auto file = directories.user.getChildFile ("After.vornix");
    ASSERT_TRUE (file.existsAsFile());
    // Values are written as text with one decimal, so the expected strings are "2.0" and not "2".
    EXPECT_EQ (valueIn (file, "stereo_width_parameter"), "2.0");  // Thrash: normalised 1
    EXPECT_EQ (valueIn (file, "mix_parameter"), "100.0");
    EXPECT_EQ (valueIn (file, "drive_parameter"), "10.0");        // --set after the preset
    EXPECT_EQ (valueIn (file, "filter_resonance_parameter"), valueIn (file, "hp_resonance_parameter")); // both untouched defaults

    // A name in capitals is a preset file too.
    const auto upper = directories.user.getChildFile ("Lead.VORNIX");
    // A copy with an upper-case extension must load as a preset. --save-preset must keep
    // "Copy.VORNIX" as given, which the read of that exact file checks.
    ASSERT_TRUE (file.copyFileTo (upper));
    EXPECT_EQ (runRenderer ({ "--quiet", "--preset", upper.getFullPathName(), "--save-preset", root.getChildFile ("Copy.VORNIX").getFullPathName(),
                         input.getFullPathName(), root.getChildFile ("upper.wav").getFullPathName() }).exitCode, 0);
    EXPECT_EQ (valueIn (root.getChildFile ("Copy.VORNIX"), "drive_parameter"), "10.0");
}

// Each bad preset argument must end the run with a one-line error containing the expected fragment
// and write no audio or preset file.
TEST_F (PresetRenderer, BadPresetsAreOneLineErrorsAndRenderNothing)
{
    const auto output = root.getChildFile ("out.wav").getFullPathName();
    const auto notXml = touch (directories.user, "Words.vornix", "not a preset");
    // Well-formed XML with the wrong root element, to tell apart from content that is not XML at
    // all.
    const auto otherRoot = touch (directories.user, "Other.vornix", "<?xml version=\"1.0\"?><other/>");

    struct Case { juce::StringArray arguments; const char* expected; };
    // The cases cover an unknown bare name, a wrong extension, content that is not XML, the wrong
    // root, a missing file, a wrong extension for --save-preset, and --preset with no value.
    const Case cases[] = {
        { { "--preset", "Lead", input.getFullPathName(), output }, "unknown preset \"Lead\"" },
        { { "--preset", root.getChildFile ("Lead.txt").getFullPathName(), input.getFullPathName(), output }, "ending in .vornix" },
        { { "--preset", notXml.getFullPathName(), input.getFullPathName(), output }, "Invalid Vornix preset file: " },
        { { "--preset", otherRoot.getFullPathName(), input.getFullPathName(), output }, "Other.vornix" },
        { { "--preset", root.getChildFile ("Gone.vornix").getFullPathName(), input.getFullPathName(), output }, "Gone.vornix" },
        { { "--save-preset", root.getChildFile ("Lead.txt").getFullPathName(), input.getFullPathName(), output },
          "Invalid filename extension: .txt; Preset filename extension should be: .vornix" },
        { { "--preset" }, "--preset needs" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        // expectOneLineError checks each run against its expected fragment.
        expectOneLineError (runRenderer (c.arguments), c.expected);
    }

    // Every case shares one output path, so its absence shows that none of the seven runs
    // rendered. The absence of Lead.txt shows the rejected --save-preset wrote nothing.
    EXPECT_FALSE (juce::File (output).exists());
    EXPECT_FALSE (root.getChildFile ("Lead.txt").exists());
}
