// The effect chain as the processor runs it: switches, their fades and block-size independence.
#include "ProcessorFixture.h"
#include "state/FactoryPresets.h"

#include <vector>

using namespace vornix::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480;

float rms (const juce::AudioBuffer<float>& buffer)
{
    return buffer.getRMSLevel (0, 0, buffer.getNumSamples());
}

// Runs blocks of a 440 Hz sine and gives the level of the last one.
float lastBlockLevelOfASine (QuorAudioPluginProcessor& processor, int blocks)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        fillSine (buffer, 440.0, rate, 0.3f);
        processor.processBlock (buffer, midi);
    }
    return rms (buffer);
}

std::vector<float> renderChannel0 (QuorAudioPluginProcessor& processor, int block, int totalSamples)
{
    processor.prepareToPlay (rate, block);
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    for (int position = 0; position < totalSamples; position += block)
    {
        fillSine (buffer, 220.0, rate, 0.8f, position);
        processor.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    return out;
}
} // namespace

TEST (Chain, SwitchingAStageOnByAutomationDoesNotDropTheFirstBlock)
{
    struct Case { const char* onSwitch; const char* setting; float value; };
    const Case cases[] = {
        { "drive_on_parameter", "drive_parameter", 0.0f },
        { "vornix_on_parameter", "vornix_parameter", 0.0f },
        { "crush_on_parameter", "bit_depth_parameter", 0.0f },
        { "delay_on_parameter", "delay_time", 0.0f },
        { "low_pass_on_parameter", "local_mix5", 0.0f }, // mix 0: only the on-gained dry share remains
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.onSwitch);
        QuorAudioPluginProcessor processor;
        setRaw (processor, "mix_parameter", 100.0f);
        setRaw (processor, c.setting, c.value);
        processor.prepareToPlay (rate, blockSize);

        auto run = [&processor] (int blocks) { return lastBlockLevelOfASine (processor, blocks); };

        const float settled = run (30);
        ASSERT_GT (settled, 0.1f);

        setRaw (processor, c.onSwitch, 0.0f);
        run (5);
        setRaw (processor, c.onSwitch, 1.0f);
        EXPECT_NEAR (run (1), settled, settled * 0.1f);
    }
}

TEST (Chain, OutputDoesNotDependOnTheHostBlockSize)
{
    auto configure = [] (QuorAudioPluginProcessor& processor)
    {
        setRaw (processor, "mix_parameter", 100.0f);
        setRaw (processor, "drive_parameter", 40.0f);
        setRaw (processor, "vornix_parameter", 20.0f);
        setRaw (processor, "bit_depth_parameter", 30.0f);
        setRaw (processor, "delay_time", 30.0f);
        setRaw (processor, "oversampling_parameter", 1.0f);
    };

    QuorAudioPluginProcessor small, large;
    configure (small);
    configure (large);
    const int total = 2 * 48000;
    const auto a = renderChannel0 (small, 64, total);
    const auto b = renderChannel0 (large, 480, total);

    // Filter coefficients follow their ramps at block rate, so the first moments differ;
    // compare once that has died away in the compressor's slow detector.
    float worst = 0.0f;
    for (int i = 48000; i < total; ++i)
        worst = std::max (worst, std::abs (a[(size_t) i] - b[(size_t) i]));
    EXPECT_LT (worst, 1.0e-5f);
}

TEST (Chain, EveryFactorKeepsATonePassingAtItsLevel)
{
    // With every stage neutral the chain is a pair of gentle filters: a 1 kHz tone
    // keeps its level at every factor (the compressor's knee lies above 0.5).
    for (int index = 0; index <= 4; ++index)
    {
        SCOPED_TRACE (index);
        QuorAudioPluginProcessor processor;
        setRaw (processor, "mix_parameter", 100.0f);
        setRaw (processor, "stereo_width_parameter", 1.0f);
        setRaw (processor, "oversampling_parameter", (float) index);
        processor.prepareToPlay (rate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < 40; ++b)
        {
            fillSine (buffer, 1000.0, rate, 0.5f, b * blockSize);
            processor.processBlock (buffer, midi);
        }

        // drive 0 is tanh: a 0.5 sine comes out with a peak of tanh(0.5) = 0.462
        EXPECT_NEAR (buffer.getMagnitude (0, 0, blockSize), std::tanh (0.5f), 0.02f);
        EXPECT_NEAR (buffer.getMagnitude (1, 0, blockSize), std::tanh (0.5f), 0.02f);
    }
}

TEST (Chain, FirstSwitchOnAfterPrepareKeepsTheLevel)
{
    // Every switched stage off at prepare, then on for the first time: its first block
    // sounds at the level the stage settles to.
    const char* switches[] = { "drive_on_parameter", "vornix_on_parameter", "crush_on_parameter",
                               "delay_on_parameter", "low_pass_on_parameter" };

    for (const char* onSwitch : switches)
    {
        SCOPED_TRACE (onSwitch);
        QuorAudioPluginProcessor processor;
        setRaw (processor, "mix_parameter", 100.0f);
        for (const char* id : switches)
            setRaw (processor, id, 0.0f);
        processor.prepareToPlay (rate, blockSize);

        auto run = [&processor] (int blocks) { return lastBlockLevelOfASine (processor, blocks); };

        run (3);
        setRaw (processor, onSwitch, 1.0f);
        const float first = run (1);
        const float settled = run (30);
        ASSERT_GT (settled, 0.1f);
        EXPECT_NEAR (first, settled, settled * 0.1f);
    }
}

TEST (Chain, ModulationDoesNotDependOnTheHostBlockSize)
{
    // The "Warm" preset's LFOs plus a 5 Hz LFO on FX Amount, at 2x.
    auto configure = [] (QuorAudioPluginProcessor& processor)
    {
        vornix::FactoryPresets::apply (1, processor);
        setRaw (processor, "lfo6_switch", 1.0f);
        setRaw (processor, "lfo6_amount", 1.0f);
        setRaw (processor, "lfo6", 5.0f);
        setRaw (processor, "oversampling_parameter", 1.0f);
    };

    const int total = 2 * 48000;
    auto render = [&] (int block)
    {
        QuorAudioPluginProcessor processor;
        configure (processor);
        return renderChannel0 (processor, block, total);
    };

    const auto reference = render (32);
    for (const int block : { 512, 4096 })
    {
        const auto other = render (block);
        double error = 0.0, signal = 0.0;
        for (size_t i = 0; i < (size_t) total; ++i)
        {
            error += std::pow ((double) other[i] - reference[i], 2.0);
            signal += std::pow ((double) reference[i], 2.0);
        }
        const double db = 10.0 * std::log10 (error / signal + 1.0e-30);
        ::testing::Test::RecordProperty ("blocks_32_vs_" + std::to_string (block), juce::String (db, 1).toStdString());
        EXPECT_LT (db, -50.0) << "blocks of " << block;
    }
}

// With a delay-time LFO at 2x the output is the same to the bit whatever the
// host's block size:
// - the LFO's glide from tick to tick must not restart at a host block (by the
//   plain value being set in between), or the repeats bend differently;
// - with the drive on, the output compressor works; its two channels hand one
//   detector sample on to each other at the end of each piece the chain runs,
//   so it must run the pieces between control ticks (every 10 samples), not
//   whole host blocks, or it moves by up to 5e-3. Host block ends cut pieces
//   too, so there the block sizes are whole numbers of ticks.
TEST (Chain, LfoGlidesAndTheCompressorDoNotDependOnTheHostBlockSize)
{
    struct Case
    {
        const char* name;
        float drive;
        int referenceBlock;
        std::vector<int> otherBlocks;
    };

    const Case cases[] = {
        { "glide", 0.0f, 10, { 333, 512 } },
        { "compressor at work", 60.0f, 40, { 400 } },
    };

    for (const auto& c : cases)
    {
        auto render = [&c] (int block)
        {
            QuorAudioPluginProcessor processor;
            setRaw (processor, "mix_parameter", 100.0f);
            setRaw (processor, "drive_parameter", c.drive);
            setRaw (processor, "delay_time", 250.0f);
            setRaw (processor, "lfo4_switch", 1.0f);
            setRaw (processor, "lfo4_amount", 0.7f);
            setRaw (processor, "lfo4", 3.0f);
            setRaw (processor, "oversampling_parameter", 1.0f);
            return renderChannel0 (processor, block, 48000);
        };

        const auto reference = render (c.referenceBlock);
        for (const int block : c.otherBlocks)
        {
            const auto other = render (block);
            size_t differing = 0;
            for (size_t i = 0; i < reference.size(); ++i)
                differing += other[i] != reference[i] ? 1 : 0;
            EXPECT_EQ (differing, 0u) << c.name << ", blocks of " << block;
        }
    }
}

TEST (Chain, ChangingTheFactorWhilePlayingDoesNotClick)
{
    // A 200 Hz sine moves by at most 0.013 a sample; a jump between the paths shows as a far larger step.
    const std::pair<int, int> changes[] = { { 0, 2 }, { 2, 4 }, { 4, 1 } };

    for (const auto& [from, to] : changes)
    {
        SCOPED_TRACE (juce::String (from) + " -> " + juce::String (to));
        QuorAudioPluginProcessor processor;
        setRaw (processor, "oversampling_parameter", (float) from);
        processor.prepareToPlay (rate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        float previous = 0.0f, steadyStep = 0.0f, changeStep = 0.0f;
        for (int block = 0; block < 40; ++block)
        {
            if (block == 20)
                setRaw (processor, "oversampling_parameter", (float) to);
            fillSine (buffer, 200.0, rate, 0.5f, block * blockSize);
            processor.processBlock (buffer, midi);
            for (int i = 0; i < blockSize; ++i)
            {
                const float step = std::abs (buffer.getSample (0, i) - previous);
                previous = buffer.getSample (0, i);
                if (block >= 10 && block < 20)
                    steadyStep = std::max (steadyStep, step);
                else if (block >= 20 && block < 30)
                    changeStep = std::max (changeStep, step);
            }
        }

        ::testing::Test::RecordProperty ("step_" + std::to_string (from) + "_" + std::to_string (to),
                                         juce::String (changeStep, 4).toStdString());
        EXPECT_LT (changeStep, steadyStep + 0.02f) << "steady " << steadyStep;
    }
}
