// A stage given its target's moves inside a block must sound exactly as if the
// block were cut at each move and the target set between the pieces.
#include "dsp/DriveStage.h"
#include "dsp/VornixStage.h"
#include "dsp/StageHarness.h"

#include <vector>

namespace
{
// A target change at a sample offset within the block. Offsets must not decrease, because the cut
// path takes to - from as a piece length.
struct Move
{
    size_t offset;
    float value;
};

// Seeded with 7, so every call gives the same values in [-0.5, 0.5), and the whole and cut stages
// hear identical input.
juce::AudioBuffer<float> noise (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    juce::Random random (7);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, random.nextFloat() - 0.5f);
    return buffer;
}

// Runs `moves` both ways on fresh stages and expects the same samples, then the
// same target afterwards (moves at or past the end are made after the block).
template <typename Stage, typename Set, typename Get>
void expectMovesAsCuts (int numChannels, int numSamples, const std::vector<Move>& moves, Set set, Get get)
{
    // A 192 kHz rate, with the whole block as the maximum block size, so the single-call path is
    // within the prepared size.
    const juce::dsp::ProcessSpec spec { 48000.0 * 4, (juce::uint32) numSamples, (juce::uint32) numChannels };
    Stage whole, cut;
    for (auto* stage : { &whole, &cut })
    {
        stage->prepare (spec);
        set (*stage, 40.0f);
        // Both stages start at target 40 and are reset, so any later difference comes only from
        // how the moves are applied.
        stage->reset();
    }

    auto byMoves = noise (numChannels, numSamples);
    auto byCuts = byMoves;

    // TargetMoves gets raw pointers into these two parallel vectors, which stay alive until
    // process returns.
    std::vector<size_t> offsets;
    std::vector<float> values;
    for (const auto& m : moves)
    {
        offsets.push_back (m.offset);
        values.push_back (m.value);
    }
    juce::dsp::AudioBlock<float> block (byMoves);
    whole.process (juce::dsp::ProcessContextReplacing<float> (block), vornix::TargetMoves (offsets.data(), values.data(), moves.size()));

    juce::dsp::AudioBlock<float> cutBlock (byCuts);
    size_t from = 0;
    for (const auto& m : moves)
    {
        // Clamping sends a move at or past the end to the last cut. For 512 samples with moves at
        // 0, 256 and 512, the pieces are [0, 0), [0, 256), [256, 512) and an empty rest. So 70 is
        // set before any audio and 5 after all of it.
        const auto to = std::min (m.offset, (size_t) numSamples);
        auto piece = cutBlock.getSubBlock (from, to - from);
        cut.process (juce::dsp::ProcessContextReplacing<float> (piece));
        set (cut, m.value);
        from = to;
    }
    auto rest = cutBlock.getSubBlock (from, (size_t) numSamples - from);
    cut.process (juce::dsp::ProcessContextReplacing<float> (rest));

    // Exact equality is required: the two paths must agree sample for sample, not just closely.
    vornix::test::expectSameSamples (byMoves, byCuts);
    // Comparing targets checks that a move at the very end of the block still takes effect
    // afterwards.
    EXPECT_EQ (get (whole), get (cut));
}
} // namespace

TEST (TargetMoves, AStageTakingMovesSoundsAsIfCutAtEachMove)
{
    struct Case
    {
        const char* name;
        int numChannels, numSamples;
        std::vector<Move> moves;
    };

    const Case cases[] = {
        { "none", 2, 700, {} },
        { "one in the first chunk", 2, 700, { { 3, 90.0f } } },
        { "one per control tick, across chunks", 2, 1000, { { 40, 10.0f }, { 80, 60.0f }, { 120, 65.0f }, { 300, 0.0f }, { 520, 100.0f } } },
        { "at the start and at the end", 2, 512, { { 0, 70.0f }, { 256, 20.0f }, { 512, 5.0f } } },
        { "mono", 1, 600, { { 17, 80.0f }, { 400, 30.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case runs against both DriveStage and VornixStage, each through its own setter and
        // target getter.
        expectMovesAsCuts<vornix::DriveStage> (c.numChannels, c.numSamples, c.moves, [] (auto& s, float v) { s.setDrive (v); },
                                                  [] (auto& s) { return s.getDriveTarget(); });
        expectMovesAsCuts<vornix::VornixStage> (c.numChannels, c.numSamples, c.moves, [] (auto& s, float v) { s.setAmount (v); },
                                                   [] (auto& s) { return s.getAmountTarget(); });
    }
}
