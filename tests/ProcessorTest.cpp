/*
 * Exercises QuorAudioPluginProcessor from the outside: its identity, the bus layouts it accepts,
 * what reaches the output at each oversampling factor, latency reporting, bypass, the beat tick,
 * LFO timing and the reported tail. Every test builds its own processor, sets raw parameter values
 * by ID through setRaw, prepares it, then feeds it blocks and checks the buffers or the public
 * getters. Parameters that shape preparation, such as the oversampling index, are set before
 * prepareToPlay or prepareLayout. Sines from fillSine are given a start sample so that their phase
 * runs on across blocks.
 */
#include "ProcessorFixture.h"
#include "gui/EditorFixture.h"

#include <algorithm>
#include <vector>

using namespace vornix::test;

namespace
{
// Sample rate for most tests; at 48 kHz a block of 480 samples is 10 ms.
constexpr double rate = 48000.0;

// Largest absolute sample value of one channel over the whole buffer.
float peak (const juce::AudioBuffer<float>& buffer, int channel)
{
    return buffer.getMagnitude (channel, 0, buffer.getNumSamples());
}

// Turns off the on switch of each of the five listed stages, so that only the path around them
// stays in the chain.
void switchStagesOff (QuorAudioPluginProcessor& processor)
{
    for (const char* id : { "drive_on_parameter", "vornix_on_parameter", "crush_on_parameter", "delay_on_parameter", "low_pass_on_parameter" })
        setRaw (processor, id, 0.0f);
}
} // namespace

TEST (Processor, IdentityAndPrograms)
{
    QuorAudioPluginProcessor processor;
    EXPECT_EQ (processor.getName(), "Vornix");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getNumPrograms(), 1);

    // With one program, index 5 is out of range: the current program must stay 0, the rename has
    // no effect, and both names read back empty.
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
    // A layout is accepted only when the input set equals the output set; a disabled input, and
    // 5.1 against LCR, are refused.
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
        // One input bus and one output bus, as checkBusesLayoutSupported sees them from a host.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

// Channels past the first two must come out as their own input, delayed by exactly the reported
// latency; the front pair is only checked for being non-silent.
TEST (Processor, SurroundChannelsBeyondTheFrontPairPassThroughDelayedLikeIt)
{
    struct Case { juce::AudioChannelSet set; int factorIndex; };
    // Each case pairs a layout with an oversampling index; index 0 reports no latency, so those
    // channels must then match the input unchanged.
    const Case cases[] = { { juce::AudioChannelSet::create5point1(), 0 }, { juce::AudioChannelSet::create7point1(), 2 },
                           { juce::AudioChannelSet::create5point1(), 4 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.set.getDescription() + " at index " + juce::String (c.factorIndex));
        QuorAudioPluginProcessor processor;
        setRaw (processor, "oversampling_parameter", (float) c.factorIndex);
        const int channels = c.set.size();
        ASSERT_TRUE (prepareLayout (processor, c.set, rate, 256));
        EXPECT_EQ (processor.processChannels.load(), channels);
        const int latency = processor.getLatencySamples();

        // Each channel its own tone, so a mixed-up channel shows too.
        juce::AudioBuffer<float> buffer (channels, 256);
        juce::MidiBuffer midi;
        std::vector<std::vector<float>> in ((size_t) channels), out ((size_t) channels);
        for (int block = 0; block < 8; ++block)
        {
            for (int channel = 0; channel < channels; ++channel)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (channel, i, 0.4f * (float) std::sin (0.01 * (channel + 1) * (block * 256 + i)));
            // The input is copied before processBlock because processing overwrites the buffer in
            // place.
            for (int channel = 0; channel < channels; ++channel)
                in[(size_t) channel].insert (in[(size_t) channel].end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + 256);
            processor.processBlock (buffer, midi);
            for (int channel = 0; channel < channels; ++channel)
                out[(size_t) channel].insert (out[(size_t) channel].end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + 256);
        }

        EXPECT_GT (*std::max_element (out[0].begin(), out[0].end()), 0.05f);
        EXPECT_GT (*std::max_element (out[1].begin(), out[1].end()), 0.05f);
        for (int channel = 2; channel < channels; ++channel)
            for (size_t i = 0; i < out[(size_t) channel].size(); ++i)
            {
                // With latency L, the first L output samples must be exactly 0 and sample i must
                // equal input sample i − L; ASSERT_EQ allows no gain or filtering at all.
                const float expected = i >= (size_t) latency ? in[(size_t) channel][i - (size_t) latency] : 0.0f;
                ASSERT_EQ (out[(size_t) channel][i], expected) << "channel " << channel << " sample " << i;
            }
    }
}

TEST (Processor, FxAmountZeroPassesTheDrySignalThroughTheOversamplingFiltersOnly)
{
    // The dry share is blended in the oversampled domain: at FX 0 the output is the
    // input through the factor's up- and downsampling filters, and nothing else.
    for (int index = 0; index <= 4; ++index)
    {
        SCOPED_TRACE (index);
        QuorAudioPluginProcessor processor;
        setRaw (processor, "mix_parameter", 0.0f);
        setRaw (processor, "drive_parameter", 100.0f);
        setRaw (processor, "oversampling_parameter", (float) index);
        processor.prepareToPlay (rate, 512);

        // Reference filters for 2 channels with index stages, so 2^index times; half-band
        // polyphase IIR at max quality, without integer latency.
        juce::dsp::Oversampling<float> filters (2, (size_t) index, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
        filters.initProcessing (512);

        juce::AudioBuffer<float> buffer (2, 512), expected (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 16; ++block)
        {
            // Each pass overwrites expected with a fresh block, then runs it through the reference
            // filters in place, so after the loop it holds the reference output of the last block.
            fillSine (expected, 1000.0, rate, 0.3f, block * 512);
            buffer.makeCopyOf (expected);
            processor.processBlock (buffer, midi);

            juce::dsp::AudioBlock<float> reference (expected);
            filters.processSamplesUp (reference);
            filters.processSamplesDown (reference);
        }

        // Index 0 to 4 gives the factors 1, 2, 4, 8 and 16.
        EXPECT_EQ (processor.getOversamplingFactor(), 1 << index);
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR (buffer.getSample (0, i), expected.getSample (0, i), 1.0e-6f) << i;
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
    // One block after the change the level is still gliding, so a peak above 0.1 remains.
    EXPECT_GT (peak (buffer, 0), 0.1f); // still gliding down

    // 12 blocks of 512 are 6144 samples, 128 ms at 48 kHz, more than the 6000 samples of a 0.125 s
    // glide.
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

    // Fractional raw values are read by truncation: 3.9 becomes index 3, so factor 8, and 1.99
    // becomes waveform 1.
    setRaw (processor, "oversampling_parameter", 3.9f);
    setRaw (processor, "lfo3_type", 1.99f);
    setRaw (processor, "lfo5_type", 2.0f);
    // Three blocks of 64 are 192 samples, 4 ms at 48 kHz, more than the 96 samples of the fade.
    for (int block = 0; block < 3; ++block) // a new factor takes over after a 2 ms fade
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
    }

    EXPECT_EQ (processor.getOversamplingFactor(), 8);
    EXPECT_EQ (processor.getLfos().waveform (3), 1);
    EXPECT_EQ (processor.getLfos().waveform (5), 2);
}

TEST (Processor, BeatTickFromTimeSignatureAndPosition)
{
    struct Case { int numerator, denominator; double ppq; int expected; };
    // The expected values equal 960 times the fractional quarter within the bar: in 3/4, ppq 4.25
    // is 1.25 quarters in, and 0.25 × 960 = 240. A zero numerator or denominator gives 0.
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

    // Same 7/8 position at 1.5 as the first case above, so the tick must again be 480.
    FixedPlayHead playHead (90.0, 7, 8, 1.5);
    processor.setPlayHead (&playHead);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getBeatTick(), 480);
    EXPECT_FLOAT_EQ (processor.getTempoBpm(), 90.0f);

    // Without a play head the tick falls back to 0 and the tempo to 120 BPM.
    processor.setPlayHead (nullptr);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getBeatTick(), 0);
    EXPECT_FLOAT_EQ (processor.getTempoBpm(), 120.0f);
}

TEST (Processor, HostLearnsTheLatencyOfANewFactorOnTheMessageThread)
{
    QuorAudioPluginProcessor processor;
    processor.prepareToPlay (rate, 128);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;

    for (const int index : { 2, 4, 0 })
    {
        // A fresh instance prepared at the index gives the latency to expect; the order 2, 4, 0
        // raises it and then takes it back to zero.
        QuorAudioPluginProcessor fresh;
        setRaw (fresh, "oversampling_parameter", (float) index);
        fresh.prepareToPlay (rate, 128);
        const int expected = fresh.getLatencySamples();
        EXPECT_EQ (expected > 0, index > 0) << index;

        setRaw (processor, "oversampling_parameter", (float) index);
        buffer.clear();
        // The block applies the new factor; the latency change itself reaches the host
        // asynchronously, so the check polls the message loop.
        processor.processBlock (buffer, midi);

        // The report arrives on the message thread.
        EXPECT_TRUE (pumpUntil ([&] { return processor.getLatencySamples() == expected; }, 1000))
            << index << ": " << processor.getLatencySamples() << " instead of " << expected;
    }
}

TEST (Processor, HostBypassDelaysTheAudioLikeTheChain)
{
    // FX 0 at 4x: the processed output is the input through the oversampling filters,
    // so it lines up with the input delayed by the reported latency; so must the bypass.
    for (const int index : { 0, 2 })
    {
        SCOPED_TRACE (index);
        QuorAudioPluginProcessor processor;
        setRaw (processor, "mix_parameter", 0.0f);
        setRaw (processor, "oversampling_parameter", (float) index);
        processor.prepareToPlay (rate, 128);
        const int latency = processor.getLatencySamples();
        EXPECT_EQ (latency > 0, index > 0);

        juce::AudioBuffer<float> buffer (2, 128), input (2, 128);
        juce::MidiBuffer midi;
        std::vector<float> in, out;
        for (int block = 0; block < 60; ++block)
        {
            fillSine (input, 1000.0, rate, 0.5f, block * 128);
            buffer.makeCopyOf (input);
            // Blocks 10–19, 30–39 and 50–59 go through the bypass, so the signal switches five
            // times, both ways.
            if ((block / 10) % 2 == 1)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);
            in.insert (in.end(), input.getReadPointer (0), input.getReadPointer (0) + 128);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 128);
        }

        // Past the filters' start-up, every sample, bypassed or not, is the delayed input;
        // no switch in either direction clicks.
        float worst = 0.0f, largestStep = 0.0f;
        // Sample 640 is five blocks of 128 in, past the filters' start-up.
        for (size_t i = 640; i < out.size(); ++i)
        {
            worst = std::max (worst, std::abs (out[i] - in[i - (size_t) latency]));
            largestStep = std::max (largestStep, std::abs (out[i] - out[i - 1]));
        }
        // At index 0 the latency is 0 and the output must equal the input; the 4x IIR filters only
        // approximate a pure delay, hence 0.05.
        EXPECT_LT (worst, index == 0 ? 1.0e-6f : 0.05f);
        EXPECT_LT (largestStep, 0.1f); // a 1 kHz sine of 0.5 moves by 0.065 a sample
    }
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
    // A buffer with two channels and no samples must pass without advancing the LFOs.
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
        // Every single-sample output must stay finite.
        EXPECT_TRUE (std::isfinite (one.getSample (0, 0)));
    }

    // The first tick falls on the tenth sample, then every ten: the value moves
    // only on blocks 10, 20 and 30 (index 9, 19, 29).
    for (int block = 1; block < 30; ++block)
    {
        // Entry i holds the value after i + 1 samples, so the tenth sample shows up at entry 9.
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
    // Twenty blocks of 480 move the LFO well away from its starting phase before the reset.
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
    // Ten samples give exactly one tick after the reset, the first one that reads the reset phase.
    processor.processBlock (ten, midi);
    EXPECT_NEAR (processor.getLfos().value (2), 0.0f, 1.0e-3f);
}

TEST (Processor, FreshInstanceKeepsTheStereoImage)
{
    // A tone on the left only: a narrowed image would leak it into the right channel.
    QuorAudioPluginProcessor processor;
    setRaw (processor, "mix_parameter", 100.0f);
    setRaw (processor, "drive_on_parameter", 0.0f);
    processor.prepareToPlay (rate, 480);

    juce::AudioBuffer<float> buffer (2, 480);
    juce::MidiBuffer midi;
    for (int block = 0; block < 50; ++block)
    {
        fillSine (buffer, 1000.0, rate, 0.3f, block * 480);
        // The right input is silenced in each block, so anything on the right output has leaked
        // across.
        buffer.clear (1, 0, 480);
        processor.processBlock (buffer, midi);
    }

    EXPECT_GT (peak (buffer, 0), 0.25f);
    // Below 0.01 against a 0.3 input, the leak stays about 30 dB down.
    EXPECT_LT (peak (buffer, 1), 0.01f);
}

TEST (Processor, FirstSamplesAfterPrepareAndResetAreAtTheirSetLevel)
{
    // With the stages off the wet share is the input through two 5 Hz high-passes:
    // a 1 kHz tone passes it at its level from the first sample on.
    struct Case { float fxAmount, volume; };
    // FX 0, FX 100 and an even blend at FX 50, the last with a volume other than 1.
    const Case cases[] = { { 0.0f, 1.0f }, { 100.0f, 1.0f }, { 50.0f, 0.6f } };
    constexpr int tenMs = 480;

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("FX " + juce::String (c.fxAmount) + ", volume " + juce::String (c.volume));
        QuorAudioPluginProcessor processor;
        switchStagesOff (processor);
        setRaw (processor, "mix_parameter", c.fxAmount);
        setRaw (processor, "output_volume_parameter", c.volume);
        processor.prepareToPlay (rate, tenMs);

        juce::AudioBuffer<float> buffer (2, tenMs), input (2, tenMs);
        juce::MidiBuffer midi;
        auto firstTenMilliseconds = [&] (float volume)
        {
            fillSine (input, 1000.0, rate, 0.5f);
            buffer.makeCopyOf (input);
            processor.processBlock (buffer, midi);

            // The level of each 2.5 ms against the input's, and the first sample's.
            const float expected = volume * (c.fxAmount == 50.0f ? std::sqrt (2.0f) : 1.0f);
            // Four windows of 120 samples, 2.5 ms each, cover the whole 480-sample block, each
            // within 3 %.
            for (int part = 0; part < 4; ++part)
                EXPECT_NEAR (buffer.getRMSLevel (0, part * 120, 120) / input.getRMSLevel (0, part * 120, 120), expected, 0.03f * expected)
                    << "part " << part;
            // Checks an early single sample against the same gain, with a tolerance scaled by that
            // input sample.
            EXPECT_NEAR (buffer.getSample (0, 1), expected * input.getSample (0, 1), 0.03f * expected * input.getSample (0, 1));
        };

        firstTenMilliseconds (c.volume);

        // A host that stops, changes a setting and resets starts again at the new level.
        setRaw (processor, "output_volume_parameter", c.volume * 0.5f);
        processor.reset();
        firstTenMilliseconds (c.volume * 0.5f);

        // A host that restores a project between reset and playback starts at what it restored.
        processor.reset();
        setRaw (processor, "output_volume_parameter", 0.2f); // on the parameter's 0.1 grid
        firstTenMilliseconds (0.2f);
    }
}

TEST (Processor, TailCoversTheDelayRepeats)
{
    QuorAudioPluginProcessor processor;
    const double defaultTail = processor.getTailLengthSeconds();
    EXPECT_GT (defaultTail, 0.0); // the filters' ring
    EXPECT_LT (defaultTail, 1.0); // delay time 0: no repeats

    setRaw (processor, "mix_parameter", 100.0f);
    setRaw (processor, "delay_time", 100.0f);
    setRaw (processor, "delay_feedback", 0.5f);
    const double tail = processor.getTailLengthSeconds();
    // Delay time 100 with feedback 0.5 adds exactly 1 s to the filters' tail.
    EXPECT_NEAR (tail, 1.0 + defaultTail, 1.0e-3);

    // An impulse: after the reported tail the output stays 60 dB below its peak.
    processor.prepareToPlay (rate, 480);
    juce::AudioBuffer<float> buffer (2, 480);
    juce::MidiBuffer midi;
    float loudest = 0.0f, after = 0.0f;
    // The loop runs the reported tail and then 48000 samples more, one second at 48 kHz, in blocks
    // of 480.
    const int tailSamples = (int) (tail * rate);
    for (int start = 0; start < tailSamples + 48000; start += 480)
    {
        buffer.clear();
        if (start == 0)
        {
            buffer.setSample (0, 0, 0.5f);
            buffer.setSample (1, 0, 0.5f);
        }
        processor.processBlock (buffer, midi);
        const float level = peak (buffer, 0);
        loudest = std::max (loudest, level);
        if (start >= tailSamples)
            after = std::max (after, level);
    }

    // A factor of 0.001 is 60 dB below the loudest block.
    EXPECT_LT (after, loudest * 0.001f);
}

TEST (Processor, TailOfTheDelayIsCappedAndFollowsItsSwitch)
{
    QuorAudioPluginProcessor processor;
    setRaw (processor, "delay_time", 2000.0f);
    setRaw (processor, "delay_feedback", 1.0f);
    // A delay with feedback 1.0 would never die away, so the reported tail is held between 60 and
    // 61 s.
    const double capped = processor.getTailLengthSeconds();
    EXPECT_GE (capped, 60.0);
    EXPECT_LT (capped, 61.0);

    // With the delay stage off its repeats no longer count, and the tail drops below 1 s.
    setRaw (processor, "delay_on_parameter", 0.0f);
    EXPECT_LT (processor.getTailLengthSeconds(), 1.0);
}

TEST (Processor, SyncedLfoRunsFreelyWhileTheTransportStands)
{
    // Synced at one cycle per beat: with no transport running it keeps the tempo it is given.
    struct Case { const char* name; bool withPlayHead; double bpm; };
    const Case cases[] = { { "no play head", false, 120.0 }, { "stopped at 90 BPM", true, 90.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuorAudioPluginProcessor processor;
        setRaw (processor, "lfo1_switch", 1.0f);
        setRaw (processor, "lfo1_amount", 1.0f);
        setRaw (processor, "lfo1_sync", 1.0f);
        setRaw (processor, "lfo1_sub", 1.0f);
        FixedPlayHead stopped (c.bpm, 4, 4, 0.0); // not playing, standing on a beat
        processor.setPlayHead (c.withPlayHead ? &stopped : nullptr);
        processor.prepareToPlay (rate, 480);

        juce::AudioBuffer<float> buffer (2, 480);
        juce::MidiBuffer midi;
        float lowest = 1.0f, highest = -1.0f, previous = 0.0f;
        int rises = 0;
        // 400 blocks of 480 are 192000 samples, 4 s at 48 kHz.
        for (int block = 0; block < 400; ++block) // 4 s
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            const float value = processor.getLfos().value (1);
            lowest = std::min (lowest, value);
            highest = std::max (highest, value);
            // Counts upward zero crossings, one for each cycle of the LFO.
            rises += block > 0 && previous < 0.0f && value >= 0.0f ? 1 : 0;
            previous = value;
        }

        // A swing above 1.8 means the LFO covers nearly its whole −1 to 1 range.
        EXPECT_GT (highest - lowest, 1.8f);
        // At one cycle per beat, 4 s holds bpm / 60 × 4 cycles: 8 at 120 BPM and 6 at 90 BPM, give
        // or take one.
        EXPECT_NEAR (rises, c.bpm / 60.0 * 4.0, 1.0);
        // The play head is a local of the loop body declared after the processor, so it is
        // destroyed first; detaching it keeps the processor from holding a pointer to it.
        processor.setPlayHead (nullptr);
    }
}
