// The block-wise, vectorised stages against their scalar code as it stood before
// (tests/dsp/reference): every sample within 1e-5 of full scale, at every
// oversampling factor, mono and stereo, through glides, LFO-like movement every
// few samples, and block lengths that cut across the stages' chunks.
#include "dsp/CrushStage.h"
#include "dsp/DelayStage.h"
#include "dsp/DriveStage.h"
#include "dsp/OutputCompressor.h"
#include "dsp/ResonantFilter.h"
#include "dsp/VornixStage.h"
#include "dsp/reference/CrushStage.h"
#include "dsp/reference/DelayStage.h"
#include "dsp/reference/DriveStage.h"
#include "dsp/reference/OutputCompressor.h"
#include "dsp/reference/ResonantFilter.h"
#include "dsp/reference/VornixStage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
constexpr double baseRate = 48000.0;
constexpr double tolerance = 1.0e-5;
constexpr int numFactors = 5;
constexpr std::array<int, 7> blockLengths { 1, 37, 160, 512, 4096, 3, 1000 };

// What a script sees before each block: where the block starts and ends, and the factor.
struct Moment
{
    int start, end, factor;

    // True for the one block that holds `position`.
    bool holds (int position) const noexcept { return start <= position && position < end; }

    // A slow sine, as an LFO moving its target at every block.
    float swing (float periodSamples) const noexcept
    {
        return std::sin (juce::MathConstants<float>::twoPi * (float) start / (periodSamples * (float) factor));
    }
};

// Noise whose level swells from quiet to beyond full scale and back.
juce::AudioBuffer<float> input (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    juce::Random random (7);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto level = 1.3f * std::sin (juce::MathConstants<float>::pi * (float) i / (float) numSamples);
        for (int channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, i, level * (2.0f * random.nextFloat() - 1.0f));
    }

    return buffer;
}

struct Comparison
{
    double largestDifference = 0.0;
    std::vector<float> stage, reference; // channel 0 of each
};

// Runs the same input through both stages, calling script (stage, moment) on each
// before every block, and keeps the largest difference over all channels.
template <typename Stage, typename Reference, typename Script>
Comparison compare (int numChannels, int factorIndex, Script script)
{
    const int factor = 1 << factorIndex;
    const int numSamples = 16000 + 6000 * factor;
    const juce::dsp::ProcessSpec spec { baseRate, 4096, (juce::uint32) numChannels };

    Stage stage;
    Reference reference;
    stage.prepare (spec);
    reference.prepare (spec);
    script (stage, Moment { -1, 0, factor });
    script (reference, Moment { -1, 0, factor });

    auto ours = input (numChannels, numSamples);
    auto theirs = ours;

    size_t next = 0;
    for (int start = 0; start < numSamples;)
    {
        const int length = std::min (blockLengths[next++ % blockLengths.size()], numSamples - start);
        const Moment moment { start, start + length, factor };
        script (stage, moment);
        script (reference, moment);

        for (auto* buffer : { &ours, &theirs })
        {
            juce::dsp::AudioBlock<float> block (*buffer);
            block = block.getSubBlock ((size_t) start, (size_t) length);
            const juce::dsp::ProcessContextReplacing<float> context (block);
            if (buffer == &ours)
                stage.process (context);
            else
                reference.process (context);
        }

        start += length;
    }

    Comparison result;
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            result.largestDifference = std::max (result.largestDifference,
                                                 std::abs ((double) ours.getSample (channel, i) - (double) theirs.getSample (channel, i)));

    result.stage.assign (ours.getReadPointer (0), ours.getReadPointer (0) + numSamples);
    result.reference.assign (theirs.getReadPointer (0), theirs.getReadPointer (0) + numSamples);
    return result;
}

// Every factor, mono and stereo (and three channels, where a stage leaves the
// third alone or treats the block as mono), for one case of settings.
template <typename Stage, typename Reference, typename Script>
void expectSameEverywhere (Script script)
{
    for (int factorIndex = 0; factorIndex < numFactors; ++factorIndex)
    {
        for (int numChannels : { 1, 2, 3 })
        {
            SCOPED_TRACE ("factor " + std::to_string (1 << factorIndex) + ", " + std::to_string (numChannels) + " channels");
            const auto result = compare<Stage, Reference> (numChannels, factorIndex, script);
            EXPECT_LE (result.largestDifference, tolerance);
        }
    }
}

// Per stage: the settings at the start, where a glide to other values starts, and
// whether an LFO moves the main target at every block.
struct ShaperCase
{
    float amount, crossfade, mix, onGain;
    bool lfo;
};

constexpr std::array<ShaperCase, 4> shaperCases { {
    { 60.0f, 0.0f, 1.0f, 1.0f, false },
    { 30.0f, 0.6f, 0.7f, 1.0f, true },
    { 100.0f, 1.0f, 1.0f, 0.5f, false },
    { 5.0f, 0.3f, 0.4f, 1.0f, true },
} };
} // namespace

TEST (StageEquivalence, DriveMatchesItsScalarReference)
{
    for (const auto& c : shaperCases)
    {
        SCOPED_TRACE ("drive " + std::to_string (c.amount) + ", crossfade " + std::to_string (c.crossfade));
        expectSameEverywhere<vornix::DriveStage, vornix::reference::DriveStage> ([c] (auto& stage, const Moment& m)
        {
            if (m.start < 0)
            {
                stage.setDrive (c.amount);
                stage.setCrossfade (c.crossfade);
                stage.setLocalMix (c.mix);
                stage.setOnGain (c.onGain);
            }
            if (m.holds (4000 * m.factor))
            {
                stage.setDrive (100.0f - c.amount);
                stage.setCrossfade (1.0f - c.crossfade);
                stage.setLocalMix (c.mix * 0.5f);
            }
            if (c.lfo)
                stage.setDrive (c.amount * (1.0f + 0.5f * m.swing (3000.0f)));
        });
    }
}

TEST (StageEquivalence, FoldMatchesItsScalarReference)
{
    for (const auto& c : shaperCases)
    {
        SCOPED_TRACE ("amount " + std::to_string (c.amount));
        expectSameEverywhere<vornix::VornixStage, vornix::reference::VornixStage> ([c] (auto& stage, const Moment& m)
        {
            if (m.start < 0)
            {
                stage.setAmount (c.amount);
                stage.setLocalMix (c.mix);
                stage.setOnGain (c.onGain);
            }
            if (m.holds (4000 * m.factor))
            {
                stage.setAmount (100.0f - c.amount);
                stage.setLocalMix (c.mix * 0.5f);
            }
            if (c.lfo)
                stage.setAmount (c.amount * (1.0f + 0.5f * m.swing (3000.0f)));
        });
    }
}

// Besides the samples, the frames on which the crush captures must be the same:
// with the mix at 1 the output moves only at a capture.
TEST (StageEquivalence, CrushMatchesItsScalarReferenceAndCapturesOnTheSameFrames)
{
    for (const auto& c : shaperCases)
    {
        SCOPED_TRACE ("amount " + std::to_string (c.amount));
        auto script = [c] (auto& stage, const Moment& m)
        {
            if (m.start < 0)
            {
                stage.setOversamplingIndex (juce::roundToInt (std::log2 ((double) m.factor)));
                stage.setAmount (c.amount);
                stage.setLocalMix (c.mix);
                stage.setOnGain (c.onGain);
            }
            if (m.holds (4000 * m.factor))
                stage.setAmount (100.0f - c.amount);
            if (c.lfo)
                stage.setAmount (c.amount * (1.0f + 0.5f * m.swing (3000.0f)));
        };

        expectSameEverywhere<vornix::CrushStage, vornix::reference::CrushStage> (script);

        if (c.mix != 1.0f)
            continue;

        for (int factorIndex = 0; factorIndex < numFactors; ++factorIndex)
        {
            const auto result = compare<vornix::CrushStage, vornix::reference::CrushStage> (2, factorIndex, script);
            int captures = 0;
            for (size_t i = 1; i < result.stage.size(); ++i)
            {
                const bool moved = result.stage[i] != result.stage[i - 1];
                ASSERT_EQ (moved, result.reference[i] != result.reference[i - 1]) << "frame " << i;
                captures += moved ? 1 : 0;
            }
            EXPECT_GT (captures, 100);
        }
    }
}

// A steady amount's phase moves by jumps where the plain loop steps; a jump off by
// the last bit of the phase would only rarely move a capture, but such errors
// add up over many cycles. Ten seconds of steady amounts at every factor, with an
// input that differs on every frame, must capture on the same frames throughout.
TEST (StageEquivalence, CrushKeepsItsCaptureFramesOverLongSteadyStretches)
{
    for (int factorIndex = 0; factorIndex < numFactors; ++factorIndex)
    {
        for (const float amount : { 3.0f, 31.0f, 50.0f, 77.0f, 99.0f })
        {
            SCOPED_TRACE ("factor index " + std::to_string (factorIndex) + ", amount " + std::to_string (amount));
            const double rate = baseRate * (1 << factorIndex);
            const juce::dsp::ProcessSpec spec { rate, 8192, 1 };
            vornix::CrushStage ours;
            vornix::reference::CrushStage theirs;
            ours.prepare (spec);
            theirs.prepare (spec);
            ours.setOversamplingIndex (factorIndex);
            theirs.setOversamplingIndex (factorIndex);
            ours.setAmount (amount);
            theirs.setAmount (amount);
            ours.setLocalMix (1.0f);
            theirs.setLocalMix (1.0f);
            ours.setOnGain (1.0f);
            theirs.setOnGain (1.0f);
            ours.reset();
            theirs.reset();

            juce::AudioBuffer<float> a (1, 8192), b (1, 8192);
            size_t differing = 0;
            for (int frame = 0; frame < (int) (10.0 * rate); frame += 8192)
            {
                for (int i = 0; i < 8192; ++i)
                    a.setSample (0, i, (float) ((frame + i) % 1000003) * 9.0e-7f - 0.45f);
                b.makeCopyOf (a);
                juce::dsp::AudioBlock<float> blockA (a), blockB (b);
                ours.process (juce::dsp::ProcessContextReplacing<float> (blockA));
                theirs.process (juce::dsp::ProcessContextReplacing<float> (blockB));
                for (int i = 0; i < 8192; ++i)
                    differing += a.getSample (0, i) != b.getSample (0, i) ? 1 : 0;
            }
            EXPECT_EQ (differing, 0u);
        }
    }
}

TEST (StageEquivalence, DelayMatchesItsScalarReference)
{
    struct DelayCase
    {
        float milliseconds, feedback, mix, glideSeconds;
        bool lfo;
    };

    // A long and a short line, one shorter than the interpolator's four taps, a
    // zero time, a fast glide and a delay time moved by an LFO.
    constexpr std::array<DelayCase, 5> cases { {
        { 250.0f, 0.3f, 0.5f, 0.125f, false },
        { 7.0f, 0.9f, 0.7f, 0.01f, true },
        { 0.05f, 0.5f, 1.0f, 0.125f, false },
        { 0.0f, 0.5f, 0.5f, 0.125f, false },
        { 40.0f, 0.6f, 1.0f, 0.0f, false },
    } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("time " + std::to_string (c.milliseconds) + " ms");
        expectSameEverywhere<vornix::DelayStage, vornix::reference::DelayStage> ([c] (auto& stage, const Moment& m)
        {
            const auto factor = (float) m.factor;
            if (m.start < 0)
            {
                stage.setRampLength ((double) (c.glideSeconds * factor));
                stage.setDelayTime (c.milliseconds * factor / 1000.0f);
                stage.setFeedback (c.feedback);
                stage.setLocalMix (c.mix);
                stage.setOnGain (1.0f);
            }
            if (m.holds (5000 * m.factor))
            {
                stage.setDelayTime (c.milliseconds * 0.6f * factor / 1000.0f);
                stage.setFeedback (c.feedback * 0.5f);
                stage.setLocalMix (c.mix * 0.5f);
            }
            if (c.lfo)
                stage.setDelayTime ((1.0f + 0.5f * m.swing (5000.0f)) * c.milliseconds * factor / 1000.0f);
        });
    }
}

TEST (StageEquivalence, FilterMatchesItsScalarReference)
{
    using Type = vornix::ResonantFilter::FilterType;

    struct FilterCase
    {
        Type type;
        float cutoff, resonance, mix;
        bool lfo;
    };

    // The chain's DC blocker and its high and low passes at their defaults, and
    // resonant settings with and without a moving cutoff. The highest cutoff each
    // case reaches (its glide to three times the start, an LFO half as much again)
    // picks the filter's form, as the processor's parameter range does.
    constexpr std::array<FilterCase, 6> cases { {
        { Type::highPass, 5.0f, 0.707f, 1.0f, false },
        { Type::highPass, 300.0f, 4.0f, 1.0f, true },
        { Type::bandPass, 1000.0f, 2.0f, 0.7f, false },
        { Type::lowPass, 19999.0f, 0.707f, 1.0f, false },
        { Type::lowPass, 800.0f, 8.0f, 1.0f, true },
        { Type::lowPass, 2600.0f, 4.0f, 0.4f, true },
    } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + std::to_string ((int) c.type) + ", cutoff " + std::to_string (c.cutoff));
        expectSameEverywhere<vornix::ResonantFilter, vornix::reference::ResonantFilter> ([c] (auto& filter, const Moment& m)
        {
            const auto factor = (float) m.factor;
            if (m.start < 0)
            {
                filter.setRampLength (0.125);
                if constexpr (std::is_same_v<std::decay_t<decltype (filter)>, vornix::ResonantFilter>)
                    filter.setHighestCutoff (c.cutoff * 4.5f / factor);
                filter.setType ((typename std::decay_t<decltype (filter)>::FilterType) c.type);
                filter.setResonance (c.resonance);
                filter.setCutoff (c.cutoff / factor);
                filter.setMix (c.mix);
                filter.setOnGain (1.0f);
            }

            // As the processor does before every block.
            filter.updateCoefficients();

            if (m.holds (4000 * m.factor))
            {
                filter.setCutoff (c.cutoff * 3.0f / factor);
                filter.setResonance (c.resonance * 2.0f);
                filter.setMix (c.mix * 0.5f);
                filter.setOnGain (0.0f);
            }
            if (m.holds (9000 * m.factor))
                filter.setOnGain (1.0f);
            if (c.lfo)
                filter.setCutoff ((1.0f + 0.5f * m.swing (2000.0f)) * c.cutoff / factor);
        });
    }
}

// The compressor has fixed settings; the input's swell takes it above its
// threshold and back.
TEST (StageEquivalence, CompressorMatchesItsScalarReference)
{
    expectSameEverywhere<vornix::OutputCompressor, vornix::reference::OutputCompressor> ([] (auto&, const Moment&) {});
}

namespace
{
// The changed stages in the processor's order between its oversampling filters,
// built either from the new classes or from the references.
template <typename Filter, typename Drive, typename Fold, typename Crush, typename Delay>
struct Chain
{
    Chain (int numChannels, int factorIndex)
        : oversampling ((size_t) numChannels, (size_t) factorIndex,
                        juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false)
    {
        oversampling.initProcessing (4096);
        const juce::dsp::ProcessSpec spec { baseRate, 4096, (juce::uint32) numChannels };
        for (auto* filter : { &dcBlocker, &highPass, &lowPass })
            filter->prepare (spec);
        drive.prepare (spec);
        fold.prepare (spec);
        crush.prepare (spec);
        delay.prepare (spec);
    }

    void process (juce::dsp::AudioBlock<float> block)
    {
        auto upsampled = oversampling.processSamplesUp (block);
        const juce::dsp::ProcessContextReplacing<float> context (upsampled);
        // The processor runs the first two filters as one cascade.
        if constexpr (std::is_same_v<Filter, vornix::ResonantFilter>)
        {
            vornix::ResonantFilter::processCascade (dcBlocker, highPass, context);
        }
        else
        {
            dcBlocker.process (context);
            highPass.process (context);
        }
        drive.process (context);
        fold.process (context);
        crush.process (context);
        delay.process (context);
        lowPass.process (context);
        oversampling.processSamplesDown (block);
    }

    juce::dsp::Oversampling<float> oversampling;
    Filter dcBlocker, highPass, lowPass;
    Drive drive;
    Fold fold;
    Crush crush;
    Delay delay;
};
} // namespace

// All changed stages at once, as the processor runs them: host blocks through the
// oversampling filters, settings moved before blocks of a control tick's length,
// every stage gliding once and several swung by LFOs.
TEST (StageEquivalence, WholeChainMatchesTheScalarChain)
{
    using Ours = Chain<vornix::ResonantFilter, vornix::DriveStage, vornix::VornixStage, vornix::CrushStage, vornix::DelayStage>;
    using Theirs = Chain<vornix::reference::ResonantFilter, vornix::reference::DriveStage, vornix::reference::VornixStage,
                         vornix::reference::CrushStage, vornix::reference::DelayStage>;

    auto script = [] (auto& chain, int start, int factorIndex)
    {
        const auto factor = (float) (1 << factorIndex);
        auto swing = [start] (float period) { return std::sin (juce::MathConstants<float>::twoPi * (float) start / period); };

        if (start < 0)
        {
            using Type = typename std::decay_t<decltype (chain.lowPass)>::FilterType;
            auto setUp = [factor] (auto& filter, Type type, float cutoff)
            {
                filter.setRampLength (0.125);
                filter.setType (type);
                filter.setResonance (0.707f);
                filter.setCutoff (cutoff / factor);
                filter.setMix (1.0f);
                filter.setOnGain (1.0f);
            };
            setUp (chain.dcBlocker, Type::highPass, 5.0f);
            setUp (chain.highPass, Type::highPass, 120.0f);
            setUp (chain.lowPass, Type::lowPass, 20000.0f);
            // As the processor does: the faster form for the low pass alone.
            if constexpr (std::is_same_v<std::decay_t<decltype (chain.lowPass)>, vornix::ResonantFilter>)
                chain.lowPass.setHighestCutoff (20000.0f / factor);
            chain.drive.setCrossfade (0.3f);
            chain.drive.setOnGain (1.0f);
            chain.fold.setAmount (30.0f);
            chain.fold.setOnGain (1.0f);
            chain.crush.setOversamplingIndex (factorIndex);
            chain.crush.setAmount (50.0f);
            chain.crush.setLocalMix (0.6f);
            chain.crush.setOnGain (1.0f);
            chain.delay.setDelayTime (0.25f * factor);
            chain.delay.setFeedback (0.4f);
            chain.delay.setOnGain (1.0f);
        }

        for (auto* filter : { &chain.dcBlocker, &chain.highPass, &chain.lowPass })
            filter->updateCoefficients();

        chain.highPass.setCutoff ((1.0f + 0.5f * swing (4000.0f)) * 120.0f / factor);
        chain.drive.setDrive (60.0f * (1.0f + 0.5f * swing (3000.0f)));

        if (start >= 6000 && start < 6010)
        {
            chain.lowPass.setCutoff (2000.0f / factor);
            chain.lowPass.setResonance (3.0f);
            chain.fold.setAmount (80.0f);
            chain.crush.setAmount (20.0f);
            chain.delay.setDelayTime (0.1f * factor);
            chain.delay.setLocalMix (0.8f);
        }
    };

    for (int factorIndex = 0; factorIndex < numFactors; ++factorIndex)
    {
        for (int numChannels : { 1, 2 })
        {
            SCOPED_TRACE ("factor " + std::to_string (1 << factorIndex) + ", " + std::to_string (numChannels) + " channels");
            Ours ours (numChannels, factorIndex);
            Theirs theirs (numChannels, factorIndex);
            script (ours, -1, factorIndex);
            script (theirs, -1, factorIndex);

            constexpr int numSamples = 16000;
            auto oursOut = input (numChannels, numSamples);
            auto theirsOut = oursOut;

            // Host blocks of a control tick (10 samples) or a few ticks.
            size_t next = 0;
            for (int start = 0; start < numSamples;)
            {
                const int length = std::min (10 * (1 + (int) (next++ % 4)), numSamples - start);
                script (ours, start, factorIndex);
                script (theirs, start, factorIndex);
                ours.process (juce::dsp::AudioBlock<float> (oursOut).getSubBlock ((size_t) start, (size_t) length));
                theirs.process (juce::dsp::AudioBlock<float> (theirsOut).getSubBlock ((size_t) start, (size_t) length));
                start += length;
            }

            double worst = 0.0;
            for (int channel = 0; channel < numChannels; ++channel)
                for (int i = 0; i < numSamples; ++i)
                    worst = std::max (worst, std::abs ((double) oursOut.getSample (channel, i) - (double) theirsOut.getSample (channel, i)));
            EXPECT_LE (worst, tolerance);
        }
    }
}
