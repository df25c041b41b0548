/*
 * Tests that switch on LFOs of a QuorAudioPluginProcessor through raw parameter writes, run it on
 * silent stereo blocks and read back the LFO values and the modulation targets after each block.
 * LfoRig writes one LFO's switch, amount, rate and type, then prepares the processor at 48 kHz
 * with a block size of 10, so each runTicks step is one LFO tick and 4800 steps make one second. A
 * test that changes a parameter such as the oversampling index after construction prepares again
 * before running. A test that attaches a FixedPlayHead detaches it with setPlayHead (nullptr)
 * before the play head leaves scope.
 */
#include "ProcessorFixture.h"

#include <algorithm>

using namespace vornix::test;

namespace
{
constexpr double rate = 48000.0;

// A processor with one LFO switched on and a runner that ticks once per 10-sample block.
struct LfoRig
{
    // The parameter named by the bare prefix, such as "lfo3", takes the rate in Hz. Type 0 is read
    // as a sine by the restart test, and type 1 as a square.
    explicit LfoRig (int lfo, float amount, float hz, float type = 0.0f)
        : prefix ("lfo" + juce::String (lfo))
    {
        setRaw (processor, prefix + "_switch", 1.0f);
        setRaw (processor, prefix + "_amount", amount);
        setRaw (processor, prefix, hz);
        setRaw (processor, prefix + "_type", type);
        processor.prepareToPlay (rate, 10);
    }

    template <typename PerTick>
    void runTicks (int ticks, PerTick&& perTick)
    {
        // Cleared on every tick, so the audio path only ever sees silence; only the modulation
        // outputs are checked.
        juce::AudioBuffer<float> buffer (2, 10);
        juce::MidiBuffer midi;
        for (int t = 0; t < ticks; ++t)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            perTick();
        }
    }

    juce::String prefix;
    QuorAudioPluginProcessor processor;
};

// Counts steps from negative to non-negative. Over a window that cuts a cycle in two, the count
// can be one off the cycle count, which is why the callers allow a tolerance of 1.
int upwardZeroCrossings (const std::vector<float>& values)
{
    int count = 0;
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i - 1] < 0.0f && values[i] >= 0.0f)
            ++count;
    return count;
}
} // namespace

TEST (Modulation, DepthSwingsAroundHalfTheSetValue)
{
    LfoRig rig (1, 1.0f, 5.0f);
    setRaw (rig.processor, "drive_parameter", 80.0f);

    float low = 1000.0f, high = -1000.0f;
    rig.runTicks (4800, [&] // one second of ticks: five cycles
    {
        const auto drive = rig.processor.getModulationTargets().drive;
        low = std::min (low, drive);
        high = std::max (high, drive);
    });

    // With amount 1 the drive target covers 0 to 80, centred on 40. Sampling 4800 ticks per second
    // may miss the exact peak, hence the 0.5 allowance.
    EXPECT_NEAR (low, 0.0f, 0.5f);
    EXPECT_NEAR (high, 80.0f, 0.5f);
}

TEST (Modulation, TargetsAndScalingPerLfo)
{
    // At phase 0 the tanh table reads -0.996, so the first tick gives (1 - 0.996 a) b / 2.
    struct Case { int lfo; const char* target; float value; int factorIndex; float expectedBase; };
    // expectedBase traces the factor: 1000 / 4 = 250 at index 2, 8000 / 2 = 4000 at index 1, and
    // 500 ms as 0.5 s × 8 = 4 at index 3. Indices 0 keep the value.
    const Case cases[] = {
        { 0, "hp_parameter", 1000.0f, 2, 250.0f },   // cutoffs divided by the factor
        { 2, "vornix_parameter", 60.0f, 0, 60.0f },
        { 3, "bit_depth_parameter", 40.0f, 1, 40.0f },
        { 4, "delay_time", 500.0f, 3, 4.0f },        // seconds times the factor
        { 5, "filter_cutoff_parameter", 8000.0f, 1, 4000.0f },
        { 6, "mix_parameter", 70.0f, 0, 70.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.lfo);
        LfoRig rig (c.lfo, 0.5f, 1.0f, 2.0f);
        setRaw (rig.processor, c.target, c.value);
        setRaw (rig.processor, "oversampling_parameter", (float) c.factorIndex);
        rig.processor.prepareToPlay (rate, 10); // a factor changed while playing takes over after a 2 ms fade
        rig.runTicks (1, [] {});

        const auto targets = rig.processor.getModulationTargets();
        // Ordered so that the LFO number indexes its own target, got[0] being the high-pass
        // cutoff. LFO 1, which drives the drive target, is covered by the other tests.
        const float got[] = { targets.highPassCutoff, targets.drive, targets.vornixAmount, targets.crushAmount,
                              targets.delayTime, targets.lowPassCutoff, targets.effectAmount };
        // Example: for the mix case, (1 - 0.5 × 0.996) × 70 × 0.5 ≈ 17.57. The tolerance is 0.1 %
        // of that.
        const float expected = (1.0f + 0.5f * std::tanh (-juce::MathConstants<float>::pi)) * c.expectedBase * 0.5f;
        EXPECT_NEAR (got[c.lfo], expected, std::abs (expected) * 1.0e-3f);
    }
}

TEST (Modulation, AmountZeroHoldsTheLfoAtPhaseZero)
{
    LfoRig rig (1, 0.0f, 5.0f, 1.0f); // square: 0.999 at phase 0
    setRaw (rig.processor, "drive_parameter", 80.0f);

    rig.runTicks (2000, [&]
    {
        EXPECT_NEAR (rig.processor.getLfos().value (1), 0.999f, 1.0e-6f);
        EXPECT_EQ (rig.processor.getLfos().activity (1), 0);
        EXPECT_EQ (rig.processor.getModulationTargets().drive, 80.0f);
    });
}

TEST (Modulation, SyncedRatesFollowTempoAndDivision)
{
    struct Case { float sub; int cyclesInTwoSeconds; };
    const Case cases[] = { { 0.0f, 2 }, { 1.0f, 4 }, { 4.0f, 32 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sub);
        LfoRig rig (3, 1.0f, 0.0f);
        setRaw (rig.processor, "lfo3_sync", 1.0f);
        setRaw (rig.processor, "lfo3_sub", c.sub);
        FixedPlayHead playHead (120.0, 4, 4, 0.5); // off the beat start, so no restarts
        rig.processor.setPlayHead (&playHead);

        // 480 ticks is 0.1 s, twice the glide time.
        rig.runTicks (480, [] {}); // let the 50 ms frequency glide settle
        std::vector<float> values;
        // 9600 ticks is exactly 2 s at 48 kHz.
        rig.runTicks (9600, [&] { values.push_back (rig.processor.getLfos().value (3)); });
        EXPECT_NEAR (upwardZeroCrossings (values), c.cyclesInTwoSeconds, 1);
        rig.processor.setPlayHead (nullptr);
    }
}

TEST (Modulation, SyncedLfoRestartsWhenAPlayingTransportIsOnABeat)
{
    LfoRig rig (3, 1.0f, 0.0f);
    setRaw (rig.processor, "lfo3_sync", 1.0f);
    setRaw (rig.processor, "lfo3_sub", 4.0f);
    FixedPlayHead playHead (120.0, 4, 4, 0.0);
    playHead.playing = true;
    rig.processor.setPlayHead (&playHead);

    // Each block restarts the phase, so every tick reads the sine at phase 0.
    rig.runTicks (200, [&] { EXPECT_NEAR (rig.processor.getLfos().value (3), 0.0f, 1.0e-3f); });
    rig.processor.setPlayHead (nullptr);
}

TEST (Modulation, BlocksWithoutATickKeepTheLastTicksValue)
{
    LfoRig rig (1, 1.0f, 7.0f);
    setRaw (rig.processor, "drive_parameter", 80.0f);

    // Three-sample blocks against a tick every 10 samples, so most blocks end with no tick.
    juce::AudioBuffer<float> buffer (2, 3);
    juce::MidiBuffer midi;
    int ticked = 0, held = 0;
    float lastDrive = rig.processor.getModulationTargets().drive;
    for (int block = 0; block < 300; ++block)
    {
        const float before = rig.processor.getLfos().value (1);
        buffer.clear();
        rig.processor.processBlock (buffer, midi);
        const bool tick = rig.processor.getLfos().value (1) != before;
        const float drive = rig.processor.getModulationTargets().drive;

        // A block without a tick neither falls back to the plain setting nor moves.
        if (tick)
            ++ticked;
        else if (ticked > 0)
        {
            ++held;
            EXPECT_EQ (drive, lastDrive) << block;
            EXPECT_NE (drive, 80.0f) << block;
        }
        lastDrive = drive;
    }

    EXPECT_NEAR (ticked, 90, 1); // 900 samples, one tick per 10
    // Of 300 blocks about 90 tick, which leaves about 210 held blocks.
    EXPECT_GT (held, 200);
}

TEST (Modulation, SquareIsHighForItsShareOfTheCycle)
{
    LfoRig rig (2, 1.0f, 1.0f, 1.0f);
    // 480 ticks, a tenth of a cycle at 1 Hz, are dropped before counting.
    rig.runTicks (480, [] {});

    int high = 0, total = 0;
    // Three full cycles, so the high share is averaged over whole periods.
    rig.runTicks (4800 * 3, [&]
    {
        const float value = rig.processor.getLfos().value (2);
        // Each value is either at the ±0.999 rails or inside them, never beyond.
        EXPECT_TRUE (std::abs (std::abs (value) - 0.999f) < 1.0e-4f || std::abs (value) < 0.999f);
        high += value > 0.0f ? 1 : 0;
        ++total;
    });

    EXPECT_NEAR ((double) high / total, 0.5796, 0.005);
}

TEST (Modulation, LowPassCutoffTargetNeverGoesBelowTheFloor)
{
    LfoRig rig (5, 1.0f, 10.0f);
    setRaw (rig.processor, "filter_cutoff_parameter", 100.0f);

    float low = 1.0e9f, high = 0.0f;
    rig.runTicks (4800, [&]
    {
        const auto cutoff = rig.processor.getModulationTargets().lowPassCutoff;
        low = std::min (low, cutoff);
        high = std::max (high, cutoff);
    });

    // Even at amount 1 the cutoff target stays between 0.1 and 1 Hz at its lowest, while its
    // highest reaches the set 100.
    EXPECT_GE (low, 0.1f);
    EXPECT_LT (low, 1.0f);
    EXPECT_NEAR (high, 100.0f, 0.1f);
}

TEST (Modulation, DelayFeedbackIsLimitedWhileLfoFourIsOn)
{
    // Built without LfoRig, so every LFO starts off and the first block shows the unmodulated
    // feedback.
    QuorAudioPluginProcessor processor;
    processor.prepareToPlay (rate, 64);
    setRaw (processor, "delay_feedback", 0.9f);
    setRaw (processor, "delay_time", 100.0f); // a zero time drives the feedback to 0 inside the stage
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    processor.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (processor.getModulationTargets().delayFeedback, 0.9f);

    setRaw (processor, "lfo4_switch", 1.0f);
    processor.processBlock (buffer, midi);
    // Switching on LFO 4 caps the feedback target at 0.5, although its amount and rate are never
    // set.
    EXPECT_FLOAT_EQ (processor.getModulationTargets().delayFeedback, 0.5f);
}
