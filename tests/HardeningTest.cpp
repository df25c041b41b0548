// Hostile conditions a host or an upstream plug-in can create: non-finite input
// and parameter values, odd block sizes and sample rates.
#include "ProcessorFixture.h"

using namespace vornix::test;

namespace
{
// Returns false at the first NaN or infinity in any channel. A buffer with no channels or no
// samples counts as finite because the loops never run.
bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

// Puts several stages into active settings, in the parameters' own units through setRaw.
// factorIndex goes straight to the oversampling parameter; the tests pass 0 to 4.
void busy (QuorAudioPluginProcessor& processor, float factorIndex)
{
    setRaw (processor, "drive_parameter", 50.0f);
    setRaw (processor, "vornix_parameter", 30.0f);
    setRaw (processor, "bit_depth_parameter", 20.0f);
    setRaw (processor, "delay_time", 40.0f);
    setRaw (processor, "delay_feedback", 0.8f);
    setRaw (processor, "filter_resonance_parameter", 4.0f);
    setRaw (processor, "filter_cutoff_parameter", 3000.0f);
    setRaw (processor, "oversampling_parameter", factorIndex);
}
} // namespace

// For each oversampling index 0 to 4 and each of NaN, +inf and -inf, a fresh processor gets ten
// clean blocks, one poisoned block, then ten clean blocks. The last block must be finite and still
// carry signal.
TEST (Hardening, NonFiniteInputBurstDoesNotPoisonTheChain)
{
    const float poisons[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() };

    // index % 2 alternates the envelope follower parameter: indices 0, 2 and 4 run with 0, and 1
    // and 3 run with 1.
    for (int index = 0; index <= 4; ++index)
        for (auto poison : poisons)
        {
            SCOPED_TRACE (juce::String (index) + " " + juce::String (poison));
            QuorAudioPluginProcessor processor;
            busy (processor, (float) index);
            setRaw (processor, "envelope_follower_parameter", (float) (index % 2));
            // 480 samples at 48 kHz is 10 ms per block, the timing the comment below counts on.
            processor.prepareToPlay (48000.0, 480);

            juce::AudioBuffer<float> buffer (2, 480);
            juce::MidiBuffer midi;
            auto run = [&] (bool poisoned, juce::int64 block)
            {
                // The start offset keeps the sine continuous: block 10 starts at sample 4800.
                fillSine (buffer, 330.0, 48000.0, 0.5f, block * 480);
                // Samples 100 to 299 alternate channels (even i to channel 0, odd i to channel 1),
                // so each channel gets 100 poisoned samples interleaved with clean ones.
                if (poisoned)
                    for (int i = 100; i < 300; ++i)
                        buffer.setSample (i % 2, i, poison);
                processor.processBlock (buffer, midi);
            };

            for (int b = 0; b < 10; ++b)
                run (false, b);
            run (true, 10);

            // 100 ms later (ten blocks of 10 ms) every sample is finite again and sound goes on.
            for (int b = 11; b < 21; ++b)
                run (false, b);
            EXPECT_TRUE (allFinite (buffer));
            // A chain that fell silent after the burst would pass allFinite. This check on channel
            // 0 of the 0.5-level input catches that case.
            EXPECT_GT (buffer.getMagnitude (0, 0, 480), 0.01f);
        }
}

// Every layout and oversampling index gets 120 blocks of random parameter writes, some hostile,
// with changing block sizes and periodic resets. Every block must come out finite.
TEST (Hardening, RandomAutomationWithHostileValuesAtEveryFactorAndLayout)
{
    // Raw host writes in the normalised domain, including values no host should send.
    const float hostile[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), -1.0e9f, 1.0e9f, -0.5f, 1.5f, 0.0f, 1.0f };
    const juce::AudioChannelSet layouts[] = { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(),
                                              juce::AudioChannelSet::create5point1() };
    // block % 6 cycles through these, so across 120 blocks each size, including 0 and 1, is used
    // 20 times.
    const int sizes[] = { 256, 1, 7, 0, 255, 100 };

    for (const auto& layout : layouts)
        for (int index = 0; index <= 4; ++index)
        {
            SCOPED_TRACE (layout.getDescription() + " factor index " + juce::String (index));
            QuorAudioPluginProcessor processor;
            busy (processor, (float) index);
            // If any layout is rejected, the whole test stops here.
            ASSERT_TRUE (prepareLayout (processor, layout, 44100.0, 256));
            juce::MidiBuffer midi;
            // A fixed seed per factor index makes each failing sequence repeatable.
            juce::Random random (99 + index);
            auto& parameters = processor.getParameters();
            // nextInt(n) draws 0 to n-1, so the last entry of getParameters() is never written;
            // the test relies on that entry being the oversampling factor set by busy.
            const int oversampling = parameters.size() - 1;
            juce::int64 position = 0;

            for (int block = 0; block < 120; ++block)
            {
                for (int k = 0; k < 4; ++k)
                {
                    auto* parameter = parameters[random.nextInt (oversampling)]; // the factor stays as chosen
                    // One write in three (nextInt(3) == 0) picks one of the nine hostile values;
                    // the rest are uniform in [0, 1).
                    parameter->setValueNotifyingHost (random.nextInt (3) == 0 ? hostile[(size_t) random.nextInt (9)]
                                                                             : random.nextFloat());
                }

                // Resets at blocks 39, 79 and 119, mid-stream with state built up.
                if (block % 40 == 39)
                    processor.reset();

                // The channel count follows the layout: 1 for mono, 2 for stereo, 6 for 5.1.
                juce::AudioBuffer<float> buffer (layout.size(), sizes[block % 6]);
                fillSine (buffer, 200.0, 44100.0, 0.9f, position);
                position += buffer.getNumSamples();
                processor.processBlock (buffer, midi);
                ASSERT_TRUE (allFinite (buffer)) << "block " << block;
            }
        }
}

// Block sizes of 0, 1, odd sizes and more than prepared, at sample rates from 8 kHz to 384 kHz,
// run at the lowest and highest oversampling index. Each case does three rounds separated by a
// reset and then re-prepares.
TEST (Hardening, BlockSizesAndSampleRatesFromTheEdges)
{
    // prepared is the block size given to prepareToPlay; blocks is the sequence of sizes actually
    // processed in each round.
    struct Case { double rate; int prepared; std::vector<int> blocks; };
    const Case cases[] = {
        { 8000.0, 64, { 0, 1, 7, 64, 13, 0, 64 } },
        { 44100.0, 4096, { 4096, 8192, 1, 7, 3000 } }, // 8192: more than promised at prepare
        { 192000.0, 512, { 512, 100, 0, 511, 1 } },
        { 384000.0, 1024, { 1024, 7, 2048, 1 } },
    };

    for (const auto& c : cases)
        for (int index : { 0, 4 })
        {
            // The trace shows the factor as 1 << index, so index 4 reads as x16.
            SCOPED_TRACE (juce::String (c.rate) + " x" + juce::String (1 << index));
            QuorAudioPluginProcessor processor;
            busy (processor, (float) index);
            processor.prepareToPlay (c.rate, c.prepared);
            juce::MidiBuffer midi;
            juce::int64 position = 0;

            // position keeps counting across rounds, so the sine never jumps at a reset or
            // re-prepare.
            for (int round = 0; round < 3; ++round)
            {
                for (int size : c.blocks)
                {
                    juce::AudioBuffer<float> buffer (2, size);
                    fillSine (buffer, 440.0, c.rate, 0.7f, position);
                    position += size;
                    processor.processBlock (buffer, midi);
                    ASSERT_TRUE (allFinite (buffer));
                }

                // Hosts re-prepare and reset between runs.
                if (round == 0)
                    processor.reset();
                else
                    processor.prepareToPlay (c.rate, c.prepared);
            }
        }
}
