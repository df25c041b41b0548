// Undo and redo of the editor's edits, and the A/B compare slots built on them.
#include "ProcessorFixture.h"
#include "PluginProcessor.h"
#include "state/FactoryPresets.h"

#include <gtest/gtest.h>

namespace
{
class EditHistoryTest : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const char* id) { return *processor.parameters.getParameter (id); }
    float value (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

    // A drag as an attachment makes it: one gesture around several values.
    void drag (const char* id, std::initializer_list<float> plainValues)
    {
        auto& p = parameter (id);
        p.beginChangeGesture();
        for (const float v : plainValues)
            p.setValueNotifyingHost (p.convertTo0to1 (v));
        p.endChangeGesture();
    }

    QuorAudioPluginProcessor processor;
    vornix::EditHistory& history = processor.editHistory;
};
} // namespace

TEST_F (EditHistoryTest, AGestureIsOneStepBackAndForth)
{
    drag ("drive_parameter", { 10.0f, 20.0f, 30.0f });
    drag ("delay_time", { 500.0f });

    ASSERT_TRUE (history.undo());
    EXPECT_FLOAT_EQ (value ("delay_time"), 0.0f);
    EXPECT_NEAR (value ("drive_parameter"), 30.0f, 0.05f);

    ASSERT_TRUE (history.undo());
    EXPECT_FLOAT_EQ (value ("drive_parameter"), 0.0f);
    EXPECT_FALSE (history.undo());

    ASSERT_TRUE (history.redo());
    EXPECT_NEAR (value ("drive_parameter"), 30.0f, 0.05f);
    ASSERT_TRUE (history.redo());
    EXPECT_NEAR (value ("delay_time"), 500.0f, 0.05f);
    EXPECT_FALSE (history.redo());
}

TEST_F (EditHistoryTest, HostAutomationMomentaryPushesAndUnchangedGesturesAreNotRecorded)
{
    auto& p = parameter ("drive_parameter");
    p.setValueNotifyingHost (0.7f); // a host's automation: no gesture
    drag ("lfo2_reset", { 1.0f });   // a phase reset
    drag ("delay_time", {});         // a click that moved nothing

    EXPECT_FALSE (history.canUndo());

    // Automation while nothing is being edited leaves earlier steps intact.
    drag ("vornix_parameter", { 40.0f });
    p.setValueNotifyingHost (0.1f);
    ASSERT_TRUE (history.undo());
    EXPECT_FLOAT_EQ (value ("vornix_parameter"), 0.0f);
    EXPECT_FLOAT_EQ (p.getValue(), 0.1f);
}

TEST_F (EditHistoryTest, UndoTellsTheHostWithGestures)
{
    drag ("drive_parameter", { 50.0f });

    struct Counter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { starting ? ++begun : ++ended; }
        int begun = 0, ended = 0;
    } counter;

    parameter ("drive_parameter").addListener (&counter);
    history.undo();
    parameter ("drive_parameter").removeListener (&counter);

    EXPECT_EQ (counter.begun, 1);
    EXPECT_EQ (counter.ended, 1);
    // Undoing adds no step of its own.
    EXPECT_TRUE (history.canRedo());
    EXPECT_FALSE (history.canUndo());
}

TEST_F (EditHistoryTest, APresetLoadIsOneStepAndAStateRestoreStartsANewHistory)
{
    drag ("drive_parameter", { 12.0f });
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);

    const auto warm = vornix::FactoryPresets::indexOf ("Warm");
    history.recordAsOneStep ([&] { vornix::FactoryPresets::apply (warm, processor); });

    ASSERT_TRUE (history.undo());
    EXPECT_NEAR (value ("drive_parameter"), 12.0f, 0.05f) << "one undo takes the whole preset back";
    ASSERT_TRUE (history.redo());
    ASSERT_TRUE (history.undo());
    ASSERT_TRUE (history.undo());
    EXPECT_FLOAT_EQ (value ("drive_parameter"), 0.0f);

    history.redo();
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.canRedo());
}

TEST_F (EditHistoryTest, CompareSlotsSwapEverythingInOneUndoableStep)
{
    using Slot = vornix::CompareSlots::Slot;
    auto& slots = processor.compareSlots;
    EXPECT_EQ (slots.getActive(), Slot::a);

    drag ("drive_parameter", { 20.0f });
    drag ("delay_time", { 300.0f });

    // The first switch to B starts it as a copy of A.
    slots.switchTo (Slot::b);
    EXPECT_EQ (slots.getActive(), Slot::b);
    EXPECT_NEAR (value ("drive_parameter"), 20.0f, 0.05f);

    drag ("drive_parameter", { 80.0f });
    drag ("filter_cutoff_parameter", { 1000.0f });

    slots.switchTo (Slot::a);
    EXPECT_NEAR (value ("drive_parameter"), 20.0f, 0.05f);
    EXPECT_NEAR (value ("filter_cutoff_parameter"), 20000.0f, 0.5f);
    EXPECT_NEAR (value ("delay_time"), 300.0f, 0.05f);

    slots.switchTo (Slot::b);
    EXPECT_NEAR (value ("drive_parameter"), 80.0f, 0.05f);
    EXPECT_NEAR (value ("filter_cutoff_parameter"), 1000.0f, 0.5f);

    // One undo takes the whole swap back, slot light included.
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (slots.getActive(), Slot::a);
    EXPECT_NEAR (value ("drive_parameter"), 20.0f, 0.05f);
    EXPECT_NEAR (value ("filter_cutoff_parameter"), 20000.0f, 0.5f);
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (slots.getActive(), Slot::b);
    EXPECT_NEAR (value ("drive_parameter"), 80.0f, 0.05f);

    // Copy A→B while B is active brings A's settings in, undoably.
    slots.copyAToB();
    EXPECT_NEAR (value ("drive_parameter"), 20.0f, 0.05f);
    EXPECT_NEAR (value ("filter_cutoff_parameter"), 20000.0f, 0.5f);
    ASSERT_TRUE (history.undo());
    EXPECT_NEAR (value ("drive_parameter"), 80.0f, 0.05f);
    history.redo();

    // Copy while A is active: B becomes A, nothing audible changes.
    slots.switchTo (Slot::a);
    drag ("drive_parameter", { 55.0f });
    slots.copyAToB();
    EXPECT_NEAR (value ("drive_parameter"), 55.0f, 0.05f);
    slots.switchTo (Slot::b);
    EXPECT_NEAR (value ("drive_parameter"), 55.0f, 0.05f);
}
