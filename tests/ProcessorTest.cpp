#include "ProcessorFixture.h"

using namespace vornix::test;

namespace
{
constexpr double rate = 48000.0;

float peak (const juce::AudioBuffer<float>& buffer, int channel)
{
    return buffer.getMagnitude (channel, 0, buffer.getNumSamples());
}
} // namespace

TEST (Processor, IdentityAndPrograms)
{
    QuorAudioPluginProcessor processor;
    EXPECT_EQ (processor.getName(), "Vornix");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getNumPrograms(), 1);

    processor.setCurrentProgram (5);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), juce::String());
    EXPECT_EQ (processor.getProgramName (5), juce::String());
    EXPECT_EQ (processor.getLatencySamples(), 0);
}

TEST (Processor, AcceptsLayoutsWhoseInputEqualsOutput)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool accepted; };
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::create5point1(), Set::create5point1(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::create5point1(), Set::createLCR(), false },
    };

    QuorAudioPluginProcessor processor;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (Processor, FivePointOneProcessesFrontPairAndSilencesTheRest)
{
    QuorAudioPluginProcessor processor;
    ASSERT_TRUE (prepareLayout (processor, juce::AudioChannelSet::create5point1(), rate, 256));
    EXPECT_EQ (processor.processChannels.load(), 6);

    juce::AudioBuffer<float> buffer (6, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        fillSine (buffer, 440.0, rate, 0.5f, block * 256);
        processor.processBlock (buffer, midi);
    }

    EXPECT_GT (peak (buffer, 0), 0.05f);
    EXPECT_GT (peak (buffer, 1), 0.05f);
    for (int channel = 2; channel < 6; ++channel)
        EXPECT_EQ (peak (buffer, channel), 0.0f) << channel;
}

TEST (Processor, FxAmountZeroPassesTheDrySignalAtEveryFactor)
{
    for (int index = 0; index <= 4; ++index)
    {
        SCOPED_TRACE (index);
        QuorAudioPluginProcessor processor;
        setRaw (processor, "mix_parameter", 0.0f);
        setRaw (processor, "drive_parameter", 100.0f);
        setRaw (processor, "oversampling_parameter", (float) index);
        processor.prepareToPlay (rate, 512);

        juce::AudioBuffer<float> buffer (2, 512), input (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 16; ++block) // the output gain glides up from 0 over 0.125 s first
        {
            fillSine (input, 1000.0, rate, 0.3f, block * 512);
            buffer.makeCopyOf (input);
            processor.processBlock (buffer, midi);
        }

        EXPECT_EQ (processor.getOversamplingFactor(), 1 << index);
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR (buffer.getSample (0, i), input.getSample (0, i), 1.0e-5f) << i;
    }
}

TEST (Processor, OutputVolumeZeroFadesToSilence)
{
    QuorAudioPluginProcessor processor;
    processor.prepareToPlay (rate, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 16; ++block)
    {
        fillSine (buffer, 440.0, rate, 0.5f);
        processor.processBlock (buffer, midi);
    }

    setRaw (processor, "output_volume_parameter", 0.0f);
    fillSine (buffer, 440.0, rate, 0.5f);
    processor.processBlock (buffer, midi);
    EXPECT_GT (peak (buffer, 0), 0.1f); // still gliding down

    for (int block = 0; block < 12; ++block) // 0.125 s glide is under 12 blocks of 512
    {
        fillSine (buffer, 440.0, rate, 0.5f);
        processor.processBlock (buffer, midi);
    }
    EXPECT_EQ (peak (buffer, 0), 0.0f);
    EXPECT_EQ (peak (buffer, 1), 0.0f);
}

TEST (Processor, ReadingRulesReachTheAudioPath)
{
    QuorAudioPluginProcessor processor;
    processor.prepareToPlay (rate, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    setRaw (processor, "oversampling_parameter", 3.9f);
    setRaw (processor, "lfo3_type", 1.99f);
    setRaw (processor, "lfo5_type", 2.0f);
    buffer.clear();
    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.getOversamplingFactor(), 8);
    EXPECT_EQ (processor.getLfos().waveform (3), 1);
    EXPECT_EQ (processor.getLfos().waveform (5), 2);
}

TEST (Processor, BeatTickFromTimeSignatureAndPosition)
{
    struct Case { int numerator, denominator; double ppq; int expected; };
    const Case cases[] = {
        { 7, 8, 1.5, 480 },  // bar of 3 quarters by integer division
        { 4, 4, 2.5, 480 },
        { 4, 4, 0.0, 0 },
        { 4, 4, 3.0, 0 },
        { 3, 4, 4.25, 240 },
        { 0, 4, 2.5, 0 },
        { 4, 0, 2.5, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (QuorAudioPluginProcessor::computeBeatTick (c.numerator, c.denominator, c.ppq), c.expected)
            << c.numerator << "/" << c.denominator << " at " << c.ppq;

    // A bar shorter than a quarter never reads as a beat start.
    EXPECT_NE (QuorAudioPluginProcessor::computeBeatTick (1, 8, 0.0), 0);
    EXPECT_NE (QuorAudioPluginProcessor::computeBeatTick (1, 16, 3.0), 0);
}

TEST (Processor, BeatTickFollowsThePlayHeadAndFallsBackWithout)
{
    QuorAudioPluginProcessor processor;
    processor.prepareToPlay (rate, 32);
    juce::AudioBuffer<float> buffer (2, 32);
    juce::MidiBuffer midi;

    FixedPlayHead playHead (90.0, 7, 8, 1.5);
    processor.setPlayHead (&playHead);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getBeatTick(), 480);
    EXPECT_FLOAT_EQ (processor.getTempoBpm(), 90.0f);

    processor.setPlayHead (nullptr);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getBeatTick(), 0);
    EXPECT_FLOAT_EQ (processor.getTempoBpm(), 120.0f);
}

TEST (Processor, LatencyChangesOnlyOnBypassedBlocks)
{
    QuorAudioPluginProcessor processor;
    processor.prepareToPlay (rate, 128);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;

    setRaw (processor, "oversampling_parameter", 2.0f);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getOversamplingFactor(), 4);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    juce::dsp::Oversampling<float> reference (2, 2, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    const int expected = (int) reference.getLatencyInSamples();
    ASSERT_GT (expected, 0);

    fillSine (buffer, 440.0, rate, 0.5f);
    juce::AudioBuffer<float> untouched (buffer);
    processor.processBlockBypassed (buffer, midi);
    EXPECT_EQ (processor.getLatencySamples(), expected);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ (buffer.getSample (1, i), untouched.getSample (1, i));

    setRaw (processor, "oversampling_parameter", 0.0f);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getLatencySamples(), expected);
}

TEST (Processor, ZeroLengthAndSingleSampleBlocks)
{
    QuorAudioPluginProcessor processor;
    setRaw (processor, "lfo1_switch", 1.0f);
    setRaw (processor, "lfo1_amount", 1.0f);
    setRaw (processor, "lfo1", 20.0f);
    setRaw (processor, "lfo1_type", 2.0f); // never flat, so every tick changes the value
    processor.prepareToPlay (rate, 16);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> empty (2, 0);
    processor.processBlock (empty, midi);
    EXPECT_EQ (processor.getLfos().value (1), 0.0f); // no samples, no tick

    juce::AudioBuffer<float> one (2, 1);
    std::vector<float> values;
    for (int block = 0; block < 30; ++block)
    {
        one.setSample (0, 0, 0.25f);
        one.setSample (1, 0, -0.25f);
        processor.processBlock (one, midi);
        values.push_back (processor.getLfos().value (1));
        EXPECT_TRUE (std::isfinite (one.getSample (0, 0)));
    }

    // The first tick falls on the tenth sample, then every ten: the value moves
    // only on blocks 10, 20 and 30 (index 9, 19, 29).
    for (int block = 1; block < 30; ++block)
    {
        const bool ticked = values[(size_t) block] != values[(size_t) block - 1];
        EXPECT_EQ (ticked, block == 9 || block == 19 || block == 29) << block;
    }
}

TEST (Processor, ResetLfoPhaseRequestIsCarriedOutAtTheNextBlock)
{
    QuorAudioPluginProcessor processor;
    setRaw (processor, "lfo2_switch", 1.0f);
    setRaw (processor, "lfo2_amount", 1.0f);
    setRaw (processor, "lfo2", 3.0f);
    processor.prepareToPlay (rate, 480);

    juce::AudioBuffer<float> buffer (2, 480);
    juce::MidiBuffer midi;
    for (int block = 0; block < 20; ++block)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
    }

    // After a reset the first tick reads the sine at phase 0 - pi, which is 0.
    processor.resetLfoPhase (2);
    processor.resetLfoPhase (99); // out of range: ignored
    juce::AudioBuffer<float> ten (2, 10);
    ten.clear();
    processor.processBlock (ten, midi);
    EXPECT_NEAR (processor.getLfos().value (2), 0.0f, 1.0e-3f);
}
