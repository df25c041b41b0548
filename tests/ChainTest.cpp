// The effect chain as the processor runs it: switches, their fades and block-size independence.
#include "ProcessorFixture.h"

using namespace vornix::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480;

float rms (const juce::AudioBuffer<float>& buffer)
{
    return buffer.getRMSLevel (0, 0, buffer.getNumSamples());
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

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        auto run = [&] (int blocks)
        {
            for (int b = 0; b < blocks; ++b)
            {
                fillSine (buffer, 440.0, rate, 0.3f);
                processor.processBlock (buffer, midi);
            }
            return rms (buffer);
        };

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
