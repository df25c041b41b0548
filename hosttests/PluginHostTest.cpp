// The built VST3 and LV2 bundles, loaded through the framework's own hosting
// code (VST3PluginFormat, LV2PluginFormat) the way a host would load them,
// checked against the renderer, which runs the same processor without a wrapper.
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "RenderPlayHead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int numBlocks = 48; // a quarter of a second: past every smoother's ramp

enum class Format
{
    vst3,
    lv2
};

std::string formatName (const testing::TestParamInfo<Format>& info)
{
    return info.param == Format::vst3 ? "VST3" : "LV2";
}

struct ExpectedParameter
{
    juce::String id, name;
    float minimum = 0.0f, maximum = 0.0f, defaultValue = 0.0f;
};

juce::String runProcess (const juce::StringArray& arguments, int& exitCode)
{
    juce::ChildProcess process;
    if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        exitCode = -1;
        return "could not start " + arguments[0];
    }

    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    exitCode = (int) process.getExitCode();
    return output;
}

// The processor's own table as the renderer prints it: the reference every host view is held to.
const std::vector<ExpectedParameter>& expectedParameters()
{
    static const auto rows = []
    {
        int exitCode = 0;
        const auto text = runProcess ({ VORNIX_RENDER_BINARY, "--list-params" }, exitCode);
        std::vector<ExpectedParameter> result;

        if (exitCode != 0)
            return result;

        for (const auto& line : juce::StringArray::fromLines (text))
        {
            if (! line.containsChar ('"'))
                continue;

            // "#  ID  \"Name\"  min  max  default", the name quoted because it holds spaces.
            juce::StringArray fields;
            fields.addTokens (line, " ", "\"");
            fields.removeEmptyStrings();

            if (fields.size() != 6)
                continue;

            ExpectedParameter row;
            row.id = fields[1];
            row.name = fields[2].unquoted();
            row.minimum = fields[3].getFloatValue();
            row.maximum = fields[4].getFloatValue();
            row.defaultValue = fields[5].getFloatValue();
            result.push_back (row);
        }

        return result;
    }();

    return rows;
}

// What each host calls a parameter: VST3 a 31-bit hash of the string ID
// (stable across versions), the framework's LV2 host "des:" and the property
// URI under the plug-in's URI.
juce::String hostIdFor (Format format, const juce::String& id)
{
    if (format == Format::vst3)
        return juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);

    return "des:" + juce::String (VORNIX_LV2_URI) + ":" + id;
}

juce::AudioChannelSet channelSetFor (int numChannels)
{
    if (numChannels == 1)
        return juce::AudioChannelSet::mono();
    if (numChannels == 2)
        return juce::AudioChannelSet::stereo();
    return juce::AudioChannelSet::create5point1();
}

class HostedVornix
{
public:
    explicit HostedVornix (Format formatToUse) : format (formatToUse)
    {
        formatManager.addDefaultFormats();
        const auto wanted = format == Format::vst3 ? "VST3" : "LV2";

        for (int i = 0; i < formatManager.getNumFormats(); ++i)
            if (formatManager.getFormat (i)->getName() == wanted)
                pluginFormat = formatManager.getFormat (i);

        if (pluginFormat == nullptr)
            return;

        juce::OwnedArray<juce::PluginDescription> types;

        if (format == Format::vst3)
        {
            pluginFormat->findAllTypesForFile (types, VORNIX_VST3_BUNDLE);
        }
        else
        {
            // The LV2 host ignores LV2_PATH and loads the standard folders first, where
            // an installed copy would shadow the build: refuse to test that one.
            const juce::File bundle (VORNIX_LV2_BUNDLE);
            const auto standard = pluginFormat->getDefaultLocationsToSearch();
            for (int i = 0; i < standard.getNumPaths(); ++i)
                if (const auto installed = standard[i].getChildFile (bundle.getFileName()); installed.exists())
                {
                    loadError = "an installed " + installed.getFullPathName() + " would be loaded instead of the build";
                    return;
                }

            for (const auto& identifier : pluginFormat->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), true, false))
                if (identifier == VORNIX_LV2_URI)
                    pluginFormat->findAllTypesForFile (types, identifier);
        }

        if (types.isEmpty())
            return;

        description = *types.getFirst();
        juce::String error;
        instance = formatManager.createPluginInstance (description, sampleRate, blockSize, error);
        loadError = error;
    }

    juce::AudioPluginInstance* operator->() const { return instance.get(); }
    explicit operator bool() const { return instance != nullptr; }

    const juce::PluginDescription& getDescription() const { return description; }
    juce::String getLoadError() const { return loadError; }

    // The 77 parameters in the host's order, without the host's own bypass.
    std::vector<juce::AudioProcessorParameter*> ownParameters() const
    {
        std::vector<juce::AudioProcessorParameter*> result;
        for (auto* parameter : instance->getParameters())
            if (parameter != instance->getBypassParameter())
                result.push_back (parameter);
        return result;
    }

    juce::AudioProcessorParameter* parameter (const juce::String& id) const
    {
        const auto hostId = hostIdFor (format, id);
        for (auto* candidate : instance->getParameters())
            if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (candidate); withId != nullptr && withId->getParameterID() == hostId)
                return candidate;
        return nullptr;
    }

    // Sets a value in the parameter's own units, through the host's text entry,
    // as a user typing into the host's generic editor would.
    bool set (const juce::String& id, float value) const
    {
        auto* target = parameter (id);
        if (target == nullptr)
            return false;

        target->setValueNotifyingHost (target->getValueForText (juce::String (value)));
        return true;
    }

    bool prepare (int numChannels) const
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (channelSetFor (numChannels));
        layout.outputBuses.add (channelSetFor (numChannels));

        if (! instance->setBusesLayout (layout))
            return false;

        // A playing transport from 0 at 120 BPM, as a host's and the renderer's.
        instance->setPlayHead (playHead.get());
        instance->prepareToPlay (sampleRate, blockSize);
        return true;
    }

    void process (const juce::AudioBuffer<float>& input, int startBlock, int endBlock, juce::AudioBuffer<float>& output) const
    {
        juce::AudioBuffer<float> block (input.getNumChannels(), blockSize);
        juce::MidiBuffer midi;

        for (int b = startBlock; b < endBlock; ++b)
        {
            for (int c = 0; c < input.getNumChannels(); ++c)
                block.copyFrom (c, 0, input, c, b * blockSize, blockSize);

            playHead->setSamplePosition ((juce::int64) b * blockSize);
            instance->processBlock (block, midi);

            for (int c = 0; c < input.getNumChannels(); ++c)
                output.copyFrom (c, b * blockSize, block, c, 0, blockSize);
        }
    }

private:
    Format format;
    juce::AudioPluginFormatManager formatManager;
    juce::AudioPluginFormat* pluginFormat = nullptr;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String loadError;
    std::unique_ptr<vornix::RenderPlayHead> playHead = std::make_unique<vornix::RenderPlayHead> (sampleRate, 120.0, juce::AudioPlayHead::TimeSignature {});
};

// Two tones and a little noise per channel, loud enough to drive every stage.
juce::AudioBuffer<float> makeInput (int numChannels)
{
    juce::AudioBuffer<float> buffer (numChannels, numBlocks * blockSize);
    juce::Random random (1234);

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const double t = i / sampleRate;
            const double tone = 0.5 * std::sin (juce::MathConstants<double>::twoPi * 110.0 * (c + 1) * t)
                                + 0.2 * std::sin (juce::MathConstants<double>::twoPi * 1375.0 * t);
            buffer.setSample (c, i, (float) tone + 0.05f * (random.nextFloat() - 0.5f));
        }

    return buffer;
}

// Settings that touch every stage. Values with interval 0 are chosen so that
// both hosts' normalised values convert back to them without rounding.
const std::vector<std::pair<juce::String, float>> busySettings {
    { "hp_parameter", 80.0f },
    { "drive_parameter", 70.0f },
    { "crossfade_parameter", 0.3f },
    { "vornix_parameter", 40.0f },
    { "bit_depth_parameter", 25.0f },
    { "delay_time", 125.0f },
    { "delay_feedback", 0.5f },
    { "filter_cutoff_parameter", 6000.0f },
    { "mix_parameter", 75.0f },
    { "stereo_width_parameter", 1.5f },
    { "output_volume_parameter", 0.8f },
    { "oversampling_parameter", 1.0f },
};

class TempFolder
{
public:
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

private:
    juce::File folder = juce::File::createTempFile ("vornix-host");
};

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer)
{
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

// The renderer's output for the same input and settings, or an empty buffer.
juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, const std::vector<std::pair<juce::String, float>>& settings,
                                  const juce::StringArray& options = {})
{
    TempFolder temp;
    const auto in = temp.file ("in.wav");
    const auto out = temp.file ("out.wav");

    if (! writeWav (in, input))
        return {};

    juce::StringArray arguments { VORNIX_RENDER_BINARY, "--quiet", "--block-size", juce::String (blockSize) };
    for (const auto& [id, value] : settings)
        arguments.addArray ({ "--set", id + "=" + juce::String (value) });
    arguments.addArray (options);
    arguments.addArray ({ in.getFullPathName(), out.getFullPathName() });

    int exitCode = 0;
    const auto messages = runProcess (arguments, exitCode);
    if (exitCode != 0)
    {
        ADD_FAILURE() << "renderer failed: " << messages;
        return {};
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (out), true));
    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> result ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&result, 0, result.getNumSamples(), 0, true, true);
    return result;
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel, int start, int end)
{
    float worst = 0.0f;
    for (int i = start; i < end; ++i)
        worst = std::max (worst, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return worst;
}

// The largest difference between a channel and the same channel of b delayed by delay samples.
float delayedDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel, int delay, int start, int end)
{
    float worst = 0.0f;
    for (int i = std::max (start, delay); i < end; ++i)
        worst = std::max (worst, std::abs (a.getSample (channel, i) - b.getSample (channel, i - delay)));
    return worst;
}

// The number a host shows for a normalised value, with the precision the text carries.
struct ShownValue
{
    float value, tolerance;
};

ShownValue shownValue (const juce::AudioProcessorParameter& parameter, float normalised)
{
    const auto text = parameter.getText (normalised, 64).trim();
    const int decimals = text.containsChar ('.') ? text.fromLastOccurrenceOf (".", false, false).length() : 0;
    return { text.getFloatValue(), 0.5f * std::pow (10.0f, (float) -decimals) + 1.0e-6f };
}

int oversamplerLatency (int index)
{
    juce::dsp::Oversampling<float> oversampler (2, (size_t) index, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    return (int) std::lround (oversampler.getLatencyInSamples());
}

class PluginHost : public testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ (expectedParameters().size(), 77u) << "the renderer's --list-params did not give the parameter table";
        plugin = std::make_unique<HostedVornix> (GetParam());
        ASSERT_TRUE (*plugin) << "the host could not load the bundle: " << plugin->getLoadError();
    }

    // Lets the host deliver what it hands over asynchronously (latency changes).
    static void pumpMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (200); }

    std::unique_ptr<HostedVornix> plugin;
};

TEST_P (PluginHost, DescribesTheEffect)
{
    const auto& description = plugin->getDescription();
    EXPECT_EQ (description.name, "Vornix");
    EXPECT_EQ (description.manufacturerName, "Kestrune");
    // The framework's LV2 host reads no version; lilv's tools check the bundle's.
    if (GetParam() == Format::vst3)
    {
        EXPECT_EQ (description.version, "1.2.0");
    }
    EXPECT_FALSE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Distortion")) << description.category;
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);

    EXPECT_EQ ((*plugin)->getLatencySamples(), 0);
    // LV2 has no way to tell a host of a tail; a VST3 host hears the filters' ring (the delay is at 0 ms).
    if (GetParam() == Format::vst3)
    {
        EXPECT_GT ((*plugin)->getTailLengthSeconds(), 0.0);
        EXPECT_LT ((*plugin)->getTailLengthSeconds(), 1.0);
    }
    EXPECT_NE ((*plugin)->getBypassParameter(), nullptr);
}

TEST_P (PluginHost, ListsEveryParameterWithItsIdNameRangeAndDefault)
{
    const auto& expected = expectedParameters();
    const auto hosted = plugin->ownParameters();
    ASSERT_EQ (hosted.size(), expected.size());

    // A VST3 host keeps the processor's order. LV2 parameters carry no order;
    // the framework's LV2 host sorts them by URI, so that is what its users see.
    std::vector<juce::String> expectedOrder;
    for (const auto& row : expected)
        expectedOrder.push_back (hostIdFor (GetParam(), row.id));
    if (GetParam() == Format::lv2)
        std::sort (expectedOrder.begin(), expectedOrder.end(), [] (const auto& a, const auto& b) { return a.toStdString() < b.toStdString(); });

    std::map<juce::String, const ExpectedParameter*> rowByHostId;
    for (const auto& row : expected)
        rowByHostId[hostIdFor (GetParam(), row.id)] = &row;

    for (size_t i = 0; i < hosted.size(); ++i)
    {
        auto* parameter = dynamic_cast<juce::HostedAudioProcessorParameter*> (hosted[i]);
        ASSERT_NE (parameter, nullptr);
        const auto hostId = parameter->getParameterID();
        EXPECT_EQ (hostId, expectedOrder[i]) << "position " << i;

        const auto found = rowByHostId.find (hostId);
        ASSERT_NE (found, rowByHostId.end()) << hostId;
        const auto& row = *found->second;
        SCOPED_TRACE (row.id.toStdString());

        EXPECT_EQ (parameter->getName (64), row.name);
        EXPECT_TRUE (parameter->isAutomatable());

        for (const auto& [normalised, value] : { std::pair { 0.0f, row.minimum }, { 1.0f, row.maximum }, { parameter->getDefaultValue(), row.defaultValue } })
        {
            const auto shown = shownValue (*parameter, normalised);
            EXPECT_NEAR (shown.value, value, shown.tolerance) << "at normalised " << normalised;
        }

        EXPECT_NEAR (parameter->getValue(), parameter->getDefaultValue(), 1.0e-6f) << "a new instance starts at the defaults";
    }
}

// Mono, stereo and 5.1 through the host agree with the renderer sample for sample.
TEST_P (PluginHost, ProcessesLikeTheRendererInEveryLayout)
{
    // LV2 bundles have fixed ports: the wrapper publishes the stereo pair only.
    const std::vector<int> layouts = GetParam() == Format::vst3 ? std::vector<int> { 1, 2, 6 } : std::vector<int> { 2 };

    for (const int numChannels : layouts)
    {
        SCOPED_TRACE (numChannels);
        HostedVornix fresh (GetParam());
        ASSERT_TRUE (fresh);
        ASSERT_TRUE (fresh.prepare (numChannels));

        for (const auto& [id, value] : busySettings)
            ASSERT_TRUE (fresh.set (id, value)) << id;

        const auto input = makeInput (numChannels);
        juce::AudioBuffer<float> hosted (numChannels, input.getNumSamples());
        fresh.process (input, 0, numBlocks, hosted);

        const auto rendered = render (input, busySettings);
        ASSERT_EQ (rendered.getNumChannels(), numChannels);
        ASSERT_EQ (rendered.getNumSamples(), input.getNumSamples());

        for (int c = 0; c < numChannels; ++c)
        {
            EXPECT_EQ (maxDifference (hosted, rendered, c, 0, input.getNumSamples()), 0.0f) << "channel " << c;

            if (c < 2)
                EXPECT_GT (maxDifference (hosted, input, c, 0, input.getNumSamples()), 0.05f) << "channel " << c << " was not processed";
            else
            {
                // Passed through, delayed like the processed pair: by the 2x latency of the busy settings.
                const int half = input.getNumSamples() / 2;
                EXPECT_EQ (delayedDifference (hosted, input, c, oversamplerLatency (1), half, input.getNumSamples()), 0.0f)
                    << "channel " << c << " is not the input delayed";
            }
        }

        for (const auto& [id, value] : busySettings)
        {
            auto* parameter = fresh.parameter (id);
            const auto shown = shownValue (*parameter, parameter->getValue());
            EXPECT_NEAR (shown.value, value, shown.tolerance) << id << ": the host shows " << parameter->getCurrentValueAsText();
        }
    }
}

TEST_P (PluginHost, StateRoundTripsThroughTheHost)
{
    ASSERT_TRUE (plugin->prepare (2));
    for (const auto& [id, value] : busySettings)
        ASSERT_TRUE (plugin->set (id, value));
    ASSERT_TRUE (plugin->set ("lfo3_switch", 1.0f));
    ASSERT_TRUE (plugin->set ("lfo3_type", 2.0f));

    const auto input = makeInput (2);
    juce::AudioBuffer<float> output (2, input.getNumSamples());
    plugin->process (input, 0, 1, output);

    juce::MemoryBlock state;
    (*plugin)->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    HostedVornix restored (GetParam());
    ASSERT_TRUE (restored);
    ASSERT_TRUE (restored.prepare (2));
    restored->setStateInformation (state.getData(), (int) state.getSize());
    restored.process (input, 0, 1, output);

    const auto saved = plugin->ownParameters();
    const auto loaded = restored.ownParameters();
    ASSERT_EQ (saved.size(), loaded.size());

    int changedFromDefault = 0;
    for (size_t i = 0; i < saved.size(); ++i)
    {
        EXPECT_NEAR (loaded[i]->getValue(), saved[i]->getValue(), 1.0e-6f) << saved[i]->getName (64);
        changedFromDefault += std::abs (saved[i]->getValue() - saved[i]->getDefaultValue()) > 1.0e-6f ? 1 : 0;
    }

    EXPECT_EQ (changedFromDefault, (int) busySettings.size() + 2) << "the saved instance did not hold the values that were set";
}

// The host hears of each factor's latency, and its bypass delays the audio by it.
TEST_P (PluginHost, HostBypassKeepsTheLatencyTheHostWasTold)
{
    ASSERT_TRUE (plugin->prepare (2));
    ASSERT_TRUE (plugin->set ("drive_parameter", 80.0f));

    auto* bypass = (*plugin)->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    const auto input = makeInput (2);
    juce::AudioBuffer<float> output (2, input.getNumSamples());

    for (int index = 1; index <= 4; ++index)
    {
        SCOPED_TRACE ("oversampling index " + std::to_string (index));
        const int block = (index - 1) * 10;

        ASSERT_TRUE (plugin->set ("oversampling_parameter", (float) index));
        plugin->process (input, block, block + 4, output);
        pumpMessages();
        const int expectedLatency = oversamplerLatency (index);
        EXPECT_GT (expectedLatency, 0) << "every factor above 1 delays the audio";
        EXPECT_GT (maxDifference (output, input, 0, (block + 1) * blockSize, (block + 4) * blockSize), 0.05f) << "not processed";

        bypass->setValueNotifyingHost (1.0f);
        plugin->process (input, block + 4, block + 8, output);
        pumpMessages();

        // Read after further blocks: an LV2 host reads the latency port as a block ends.
        EXPECT_EQ ((*plugin)->getLatencySamples(), expectedLatency);
        std::cout << "factor " << (1 << index) << ": the host sees " << (*plugin)->getLatencySamples() << " samples of latency\n";

        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (delayedDifference (output, input, c, expectedLatency, (block + 4) * blockSize, (block + 8) * blockSize), 0.0f) << "channel " << c;

        bypass->setValueNotifyingHost (0.0f);
    }
}

// A factor change between blocks takes effect in the next block, allocates
// nothing the host can see and reports the new factor's latency.
TEST_P (PluginHost, OversamplingFactorChangesBetweenBlocks)
{
    // After the 125 ms delay has begun to sound, so the wet path is audible.
    constexpr int changeAt = 32;
    auto settings = busySettings;
    settings.erase (std::remove_if (settings.begin(), settings.end(), [] (const auto& s) { return s.first == "oversampling_parameter"; }), settings.end());

    ASSERT_TRUE (plugin->prepare (2));
    for (const auto& [id, value] : settings)
        ASSERT_TRUE (plugin->set (id, value));

    const auto input = makeInput (2);
    juce::AudioBuffer<float> output (2, input.getNumSamples());
    plugin->process (input, 0, changeAt, output);

    ASSERT_TRUE (plugin->set ("oversampling_parameter", 4.0f));
    plugin->process (input, changeAt, changeAt + 1, output);
    // The latency reaches the host between blocks; an LV2 host reads it as the next block ends.
    pumpMessages();
    plugin->process (input, changeAt + 1, numBlocks, output);

    const auto atFactorOne = render (input, settings);
    ASSERT_EQ (atFactorOne.getNumSamples(), input.getNumSamples());

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (maxDifference (output, atFactorOne, c, 0, changeAt * blockSize), 0.0f) << "before the change, channel " << c;
        EXPECT_GT (maxDifference (output, atFactorOne, c, changeAt * blockSize, (changeAt + 1) * blockSize), 1.0e-4f)
            << "the block after the change still ran at factor 1, channel " << c;
        EXPECT_LT (output.getMagnitude (c, 0, output.getNumSamples()), 4.0f);
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (c, i)));

    EXPECT_EQ ((*plugin)->getLatencySamples(), oversamplerLatency (4));
    EXPECT_NEAR (plugin->parameter ("oversampling_parameter")->getValue(), 1.0f, 1.0e-6f);
}

// The built-in presets as a host's own preset menu offers them: the LV2 host
// lists the bundle's preset resources as programs, a VST3 host loads the
// .vstpreset files. Either gives exactly what the renderer's --preset gives.
TEST_P (PluginHost, AppliesEachBuiltInPresetFromTheHostsPresetMenu)
{
    const juce::StringArray names { "Default", "Warm", "Warp", "Break", "Destroy", "Thrash", "Beat" };
    const auto input = makeInput (2);

    if (GetParam() == Format::lv2)
    {
        juce::StringArray listed;
        for (int i = 0; i < (*plugin)->getNumPrograms(); ++i)
            listed.add ((*plugin)->getProgramName (i));
        listed.sort (false);
        auto expected = names;
        expected.sort (false);
        EXPECT_EQ (listed, expected);
    }

    for (const auto& name : names)
    {
        SCOPED_TRACE (name.toStdString());
        HostedVornix fresh (GetParam());
        ASSERT_TRUE (fresh);
        ASSERT_TRUE (fresh.prepare (2));

        if (GetParam() == Format::lv2)
        {
            int program = -1;
            for (int i = 0; i < fresh->getNumPrograms(); ++i)
                if (fresh->getProgramName (i) == name)
                    program = i;
            ASSERT_GE (program, 0) << "the host lists no such preset";
            fresh->setCurrentProgram (program);
        }
        else
        {
            juce::MemoryBlock file;
            ASSERT_TRUE (juce::File (VORNIX_VST3_PRESET_DIR).getChildFile (name + ".vstpreset").loadFileAsData (file));
            // The host's own way in: the instance's VST3 extension loads a .vstpreset.
            struct PresetLoader : juce::ExtensionsVisitor
            {
                explicit PresetLoader (const juce::MemoryBlock& presetFile) : bytes (presetFile) {}
                void visitVST3Client (const VST3Client& client) override { loaded = client.setPreset (bytes); }
                const juce::MemoryBlock& bytes;
                bool loaded = false;
            } loader (file);
            fresh->getExtensions (loader);
            ASSERT_TRUE (loader.loaded) << "the host refused the preset file";
        }

        juce::AudioBuffer<float> hosted (2, input.getNumSamples());
        fresh.process (input, 0, numBlocks, hosted);

        const auto rendered = render (input, {}, { "--preset", name });
        ASSERT_EQ (rendered.getNumSamples(), input.getNumSamples());
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (maxDifference (hosted, rendered, c, 0, input.getNumSamples()), 0.0f) << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginHost, testing::Values (Format::vst3, Format::lv2), formatName);
} // namespace
