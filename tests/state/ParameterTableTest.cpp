/*
 * Checks the processor's parameter list, as a host sees it, against a table written out by hand.
 * expectedRows builds that table in host order: stage rows are added directly, and each LFO's rows
 * come from lfoGroup. The first test walks the table position by position against getParameters,
 * comparing ID, name, range, skew, default and flags. The other tests cover the resonance floor
 * and the static reading helpers readsOn and truncated.
 */
#include "PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Plain-unit values as the normalisable range holds them; an interval of 0 means a continuous
// range.
struct ExpectedRow
{
    juce::String id;
    juce::String name;
    float minimum, maximum, interval, skew, defaultValue;
};

// The published list, written out from the product's documentation: stage rows
// by hand, each LFO group from its fixed pattern.
std::vector<ExpectedRow> expectedRows()
{
    const char* words[] = { "Zero", "One", "Two", "Three", "Four", "Five", "Six" };

    // k picks the number word, so it must stay within 0..6. The switch row reuses the group's bare
    // name, and the amount row leads only when withAmount is set.
    auto lfoGroup = [&] (int k, bool withAmount)
    {
        const juce::String prefix = "lfo" + juce::String (k);
        const juce::String name = juce::String ("LFO ") + words[k];
        std::vector<ExpectedRow> rows;
        if (withAmount)
            rows.push_back ({ prefix + "_amount", name + " Amount", 0, 1, 0.1f, 1, 0 });
        rows.push_back ({ prefix, name, 0, 20, 0.01f, 0.5f, 0 });
        rows.push_back ({ prefix + "_sub", name + " Sub Sync", 0, 4, 1, 1, 0 });
        rows.push_back ({ prefix + "_switch", name, 0, 1, 0, 1, 0 });
        rows.push_back ({ prefix + "_sync", name + " Sync", 0, 1, 0, 1, 0 });
        rows.push_back ({ prefix + "_type", name + " Waveform Type", 0, 2, 0, 1, 0 });
        rows.push_back ({ prefix + "_reset", name + " Phase Reset", 0, 1, 1, 1, 0 });
        return rows;
    };

    std::vector<ExpectedRow> rows;
    // Appends a block in order. The test compares by position, so the order of the add calls is
    // the host order.
    auto add = [&rows] (std::vector<ExpectedRow> more) { rows.insert (rows.end(), more.begin(), more.end()); };

    add ({ { "hp_parameter", "HP Cutoff", 0, 20000, 0.1f, 0.2f, 5 },
           { "hp_resonance_parameter", "HP Resonance", 0.707f, 4, 0.1f, 1, 0.707f },
           { "local_mix0", "HP Mix", 0, 1, 0.01f, 1, 1 } });
    add (lfoGroup (0, true));
    add ({ { "drive_on_parameter", "Drive On", 0, 1, 0, 1, 1 },
           { "drive_parameter", "Drive Amount", 0, 100, 0.1f, 0.5f, 0 },
           { "crossfade_parameter", "Hard/Soft XFade", 0, 1, 0.1f, 1, 0 },
           { "local_mix1", "Drive Mix", 0, 1, 0.01f, 1, 1 } });
    add (lfoGroup (1, true));
    add ({ { "latch_parameter", "Drive/Vornix Link", 0, 1, 0, 1, 0 },
           { "vornix_on_parameter", "Vornix On", 0, 1, 0, 1, 1 },
           { "vornix_parameter", "Vornix Amount", 0, 100, 0.1f, 0.5f, 0 },
           { "local_mix2", "Vornix Mix", 0, 1, 0.01f, 1, 1 } });
    add (lfoGroup (2, true));
    add ({ { "crush_on_parameter", "Crush On", 0, 1, 0, 1, 1 },
           { "bit_depth_parameter", "Crush Amount", 0, 100, 0.01f, 0.5f, 0 },
           { "local_mix3", "Crush Mix", 0, 1, 0.01f, 1, 1 } });
    add (lfoGroup (3, true));
    add ({ { "delay_on_parameter", "Delay On", 0, 1, 0, 1, 1 },
           { "delay_time", "Delay Time", 0, 2000, 0, 1, 0 },
           { "tape_warble", "Tape Warble Speed", 0.1f, 0.5f, 0, 1, 0.1f },
           { "delay_feedback", "Delay Feedback", 0, 1, 0, 1, 0.3f },
           { "local_mix4", "Delay Mix", 0, 1, 0.01f, 1, 1 } });
    add (lfoGroup (4, true));
    add ({ { "filter_cutoff_parameter", "LP Cutoff", 0, 20000, 0.1f, 0.2f, 20000 },
           { "filter_resonance_parameter", "LP Resonance", 0.707f, 4, 0.1f, 1, 0.707f },
           { "low_pass_on_parameter", "LP On", 0, 1, 0, 1, 1 },
           { "local_mix5", "LP Mix", 0, 1, 0.01f, 1, 1 } });
    add (lfoGroup (5, true));
    // LFO Six's amount sits here, ahead of the envelope follower, which is why its group is built
    // without one.
    add ({ { "lfo6_amount", "LFO Six Amount", 0, 1, 0.1f, 1, 0 },
           { "envelope_follower_parameter", "Envelope Follower", 0, 1, 1, 1, 0 },
           { "mix_parameter", "FX Amount", 0, 100, 0, 1, 50 } });
    add (lfoGroup (6, false));
    add ({ { "output_volume_parameter", "Output Volume", 0, 1, 0.1f, 1, 1 },
           { "stereo_width_parameter", "Stereo Spread", 0, 2, 0, 1, 1 },
           { "oversampling_parameter", "Oversampling Factor", 0, 4, 0, 1, 0 } });
    return rows;
}
} // namespace

TEST (ParameterTable, HostSeesEveryParameterInOrderWithItsRangeAndDefault)
{
    QuorAudioPluginProcessor processor;
    const auto expected = expectedRows();
    const auto& hostParameters = processor.getParameters();

    // 29 stage rows, six groups of 7 and LFO Six's group of 6 give 77.
    ASSERT_EQ (expected.size(), 77u);
    ASSERT_EQ (hostParameters.size(), 77);

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i].id);
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (hostParameters[(int) i]);
        ASSERT_NE (parameter, nullptr);

        const auto& range = parameter->getNormalisableRange();
        EXPECT_EQ (parameter->getParameterID(), expected[i].id);
        // A limit of 100 characters leaves every name whole.
        EXPECT_EQ (parameter->getName (100), expected[i].name);
        EXPECT_EQ (parameter->getLabel(), juce::String());
        EXPECT_FLOAT_EQ (range.start, expected[i].minimum);
        EXPECT_FLOAT_EQ (range.end, expected[i].maximum);
        EXPECT_FLOAT_EQ (range.interval, expected[i].interval);
        EXPECT_FLOAT_EQ (range.skew, expected[i].skew);
        EXPECT_FALSE (range.symmetricSkew);
        // The default is checked twice: as declared, converted back to plain units, and as the
        // value a fresh processor actually holds.
        EXPECT_NEAR (range.convertFrom0to1 (parameter->getDefaultValue()), expected[i].defaultValue, 1.0e-4f);
        EXPECT_NEAR (processor.parameters.getRawParameterValue (expected[i].id)->load(), expected[i].defaultValue, 1.0e-4f);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_FALSE (parameter->isDiscrete());
        EXPECT_FALSE (parameter->isBoolean());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_LT (parameter->getParameterID().length(), 32);
    }
}

// Normalised 0 maps to the range start, so both resonances read 0.707, the floor in their table
// rows.
TEST (ParameterTable, ResonanceCannotGoBelowItsFloor)
{
    QuorAudioPluginProcessor processor;
    for (auto* id : { "hp_resonance_parameter", "filter_resonance_parameter" })
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (0.0f);
        EXPECT_NEAR (processor.parameters.getRawParameterValue (id)->load(), 0.707f, 1.0e-6f) << id;
    }
}

TEST (ParameterTable, ReadingRules)
{
    // Only exactly 1.0 reads as on. Truncation drops the fraction, gives 0 for -0.5, NaN and
    // infinity, and gives 2147483520 for 1e20; that is 2^31 - 128, the largest float below 2^31.
    struct Case { float raw; bool on; int truncated; };
    const Case cases[] = {
        { 1.0f, true, 1 },   { 0.99f, false, 0 }, { 0.5f, false, 0 }, { 0.0f, false, 0 },
        { 1.99f, false, 1 }, { 2.0f, false, 2 },  { 3.9f, false, 3 }, { -0.5f, false, 0 },
        { std::numeric_limits<float>::quiet_NaN(), false, 0 },
        { std::numeric_limits<float>::infinity(), false, 0 },
        { 1.0e20f, false, 2147483520 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (vornix::ParameterTable::readsOn (c.raw), c.on) << c.raw;
        EXPECT_EQ (vornix::ParameterTable::truncated (c.raw), c.truncated) << c.raw;
    }
}
