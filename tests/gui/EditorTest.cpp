// The editor as a host shows it: its component tree, what its controls do to
// the parameters and the processor, and what a rendered picture of it shows.
#include "EditorFixture.h"
#include "EditorSnapshot.h"
#include "ScopedAddressSpaceLimit.h"

#include <algorithm>
#include <thread>

using namespace vornix::test;
using Stage = QuorAudioPluginProcessor::SwitchedStage;

namespace
{
struct TreeRow
{
    const char* parent; // "" is the main component
    const char* name;
    int x, y, w, h;
};

// Siblings in creation order, which is their z-order from back to front.
const TreeRow expectedTree[] = {
    { "", "tool_bar", 0, 55, 858, 24 },
    { "", "vornix_image_button", 778, -1, 80, 56 },
    { "", "control_panel", 0, 291, 858, 280 },
    { "", "vornix_view", 0, 85, 858, 200 },
    { "", "vornix_title", 0, 0, 180, 55 },
    { "", "vornix_dialog_button", 0, -1, 180, 55 },

    { "vornix_view", "time_view", 6, 0, 420, 200 },
    { "vornix_view", "spectral_view", 432, 0, 420, 200 },

    { "control_panel", "fx_lfo", 740, 134, 124, 141 },
    { "control_panel", "filter_lfo", 616, 134, 124, 141 },
    { "control_panel", "crush_lfo", 372, 134, 124, 141 },
    { "control_panel", "vornix_lfo", 248, 134, 124, 141 },
    { "control_panel", "distortion_lfo", 124, 134, 124, 141 },
    { "control_panel", "fx_panel", 740, 0, 124, 134 },
    { "control_panel", "filter_panel", 616, 0, 124, 134 },
    { "control_panel", "crush_panel", 372, 0, 124, 134 },
    { "control_panel", "vornix_panel", 248, 0, 124, 134 },
    { "control_panel", "distortion_panel", 124, 0, 124, 134 },
    { "control_panel", "high_pass_panel", 0, 0, 124, 134 },
    { "control_panel", "hp_lfo", 0, 134, 124, 141 },
    { "control_panel", "local_mix0", 112, 134, 12, 141 },
    { "control_panel", "local_mix1", 236, 134, 12, 141 },
    { "control_panel", "local_mix2", 360, 134, 12, 141 },
    { "control_panel", "local_mix3", 484, 134, 12, 141 },
    { "control_panel", "local_mix5", 728, 134, 12, 141 },
    { "control_panel", "latch_mode", 237, 55, 31, 24 },
    { "control_panel", "delay_lfo", 496, 134, 124, 141 },
    { "control_panel", "delay_panel", 496, 0, 124, 134 },
    { "control_panel", "local_mix4", 608, 134, 12, 141 },

    { "high_pass_panel", "high_pass_slider", 30, 39, 65, 65 },
    { "high_pass_panel", "high_pass_label", 22, 12, 80, 24 },
    { "high_pass_panel", "hp_resonance_slider", 32, 104, 60, 24 },
    { "distortion_panel", "crossfade_slider", 32, 104, 60, 24 },
    { "distortion_panel", "drive_slider", 30, 39, 65, 65 },
    { "distortion_panel", "drive_switch", 22, 9, 80, 30 },
    { "vornix_panel", "vornix_slider", 30, 39, 65, 65 },
    { "vornix_panel", "vornix_label", 44, 95, 38, 24 },
    { "vornix_panel", "vornix_switch", 22, 9, 80, 30 },
    { "crush_panel", "bit_depth_slider", 30, 39, 65, 65 },
    { "crush_panel", "crush_switch", 22, 9, 80, 30 },
    { "delay_panel", "delay_label", 22, 1, 80, 24 },
    { "delay_panel", "delay_time_slider", 30, 39, 65, 65 },
    { "delay_panel", "delay_feedback_slider", 32, 104, 60, 24 },
    { "delay_panel", "delay_switch", 22, 9, 80, 30 },
    { "filter_panel", "filter_label", 28, 3, 80, 24 },
    { "filter_panel", "filter_cutoff_slider", 30, 39, 65, 65 },
    { "filter_panel", "filter_resonance_slider", 32, 104, 60, 24 },
    { "filter_panel", "low_pass_switch", 22, 9, 80, 30 },
    { "fx_panel", "output_label", 23, 12, 79, 24 },
    { "fx_panel", "mix_slider", 30, 39, 65, 65 },
    { "fx_panel", "env_button", 42, 106, 41, 24 },

    { "local_mix4", "local_mix", 0, 0, 12, 141 },

    { "crush_lfo", "lfo_sub_slider", 37, 36, 60, 60 },
    { "crush_lfo", "lfo_slider", 37, 36, 60, 60 },
    { "crush_lfo", "lfo_led", 92, 110, 25, 18 },
    { "crush_lfo", "lfo_sine_button", 14, 36, 25, 27 },
    { "crush_lfo", "lfo_square_button", 14, 73, 25, 25 },
    { "crush_lfo", "lfo_saw_button", 16, 108, 21, 23 },
    { "crush_lfo", "lfo_amount_slider", 37, 107, 60, 24 },
    { "crush_lfo", "lfo_sync_button", 92, 54, 25, 25 },
    { "crush_lfo", "lfo_switch_button", 10, 10, 32, 16 },
    { "crush_lfo", "lfo_reset_button", 92, 110, 25, 18 },
};

juce::Colour pixel (const juce::Image& image, juce::Point<int> at)
{
    return image.getPixelAt (at.x, at.y);
}

void expectColourNear (juce::Colour actual, juce::Colour expected, int tolerance, const char* where)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << where;
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << where;
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << where;
}
} // namespace

TEST_F (EditorFixture, OpensAtItsDesignSizeWithTheMainComponentFillingIt)
{
    EXPECT_EQ (editor->getWidth(), 858);
    EXPECT_EQ (editor->getHeight(), 565);
    EXPECT_EQ (editor->getChildComponent (0)->getBounds(), editor->getLocalBounds());
    EXPECT_TRUE (editor->getChildComponent (0)->getTransform().isIdentity());
}

TEST_F (EditorFixture, ComponentTreeMatchesTheLayoutTable)
{
    auto& main = *editor->getChildComponent (0);
    std::map<juce::String, int> lastIndex;

    for (const auto& row : expectedTree)
    {
        auto* parent = juce::String (row.parent).isEmpty() ? &main : findChild (main, row.parent);
        ASSERT_NE (parent, nullptr) << row.parent;

        auto* child = findChild (*parent, row.name, false);
        ASSERT_NE (child, nullptr) << row.parent << " / " << row.name;
        EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (row.x, row.y, row.w, row.h)) << row.name;
        EXPECT_TRUE (child->isVisible()) << row.name;

        // Each row must lie in front of the rows listed before it under the same parent.
        const int index = parent->getIndexOfChildComponent (child);
        const auto key = juce::String (row.parent);
        if (lastIndex.count (key) != 0)
        {
            EXPECT_GT (index, lastIndex[key]) << row.name << " is out of creation order";
        }
        lastIndex[key] = index;
    }

    // The info dialog is the front-most child of the main component, hidden and centred.
    auto* dialog = main.getChildComponent (main.getNumChildComponents() - 1);
    EXPECT_FALSE (dialog->isVisible());
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (229, 82, 400, 400));
    EXPECT_EQ (findChild (*dialog, "logo_button")->getBounds(), juce::Rectangle<int> (124, 55, 150, 75));
    EXPECT_EQ (findChild (*dialog, "vornix_label")->getBounds(), juce::Rectangle<int> (65, 140, 300, 60));
    EXPECT_EQ (findChild (*dialog, "version_label")->getBounds(), juce::Rectangle<int> (0, 200, 400, 24));
    EXPECT_EQ (dialog->getChildComponent (3)->getName(), "background_button");
    EXPECT_EQ (dialog->getChildComponent (3)->getBounds(), juce::Rectangle<int> (0, 0, 400, 400));
}

TEST_F (EditorFixture, TextsTooltipsAndControlsAreBoundToTheirParameters)
{
    EXPECT_EQ (get<juce::Label> ("vornix_title").getText(), "VORNIX");
    EXPECT_EQ (get<juce::Button> ("drive_switch").getButtonText(), "DRIVE");
    EXPECT_EQ (get<juce::Button> ("delay_switch").getTooltip(), "Tape Delay On\n");
    EXPECT_EQ (get<juce::Button> ("latch_mode").getTooltip(), "Drive/Vornix Link");
    EXPECT_TRUE (get<juce::Slider> ("high_pass_slider").getProperties()["LED"]);

    // A host's value reaches the control through its attachment.
    setRaw (processor, "bit_depth_parameter", 37.0f);
    EXPECT_DOUBLE_EQ (get<juce::Slider> ("bit_depth_slider").getValue(), 37.0);
    setRaw (processor, "local_mix4", 0.25f);
    EXPECT_DOUBLE_EQ (findAs<juce::Slider> (get ("local_mix4"), "local_mix").getValue(), 0.25);
    setRaw (processor, "lfo5_amount", 0.5f);
    EXPECT_DOUBLE_EQ (findAs<juce::Slider> (get ("filter_lfo"), "lfo_amount_slider").getValue(), 0.5);
}

TEST_F (EditorFixture, LinkParameterAndButtonKeepLinkEnabledInStep)
{
    auto& link = get<juce::Button> ("latch_mode");

    setRaw (processor, "latch_parameter", 1.0f);
    EXPECT_EQ (processor.linkEnabled.load(), 1);
    EXPECT_TRUE (link.getToggleState());

    setRaw (processor, "latch_parameter", 0.0f);
    EXPECT_EQ (processor.linkEnabled.load(), 0);
    EXPECT_FALSE (link.getToggleState());

    click (link);
    EXPECT_EQ (processor.linkEnabled.load(), 1);
    EXPECT_EQ (getRaw (processor, "latch_parameter"), 1.0f);

    // A fresh editor takes the state from the parameter and the processor.
    closeEditor();
    editor.reset (processor.createEditorIfNeeded());
    EXPECT_TRUE (get<juce::Button> ("latch_mode").getToggleState());
    EXPECT_EQ (processor.linkEnabled.load(), 1);
}

TEST_F (EditorFixture, LinkedKnobFollowsWithinOneTickAndStopsOnRelease)
{
    auto& drivePanel = get ("distortion_panel");
    auto& vornixPanel = get ("vornix_panel");
    setRaw (processor, "latch_parameter", 1.0f);

    // Moving the drive knob marks the drive side as touched; the next tick of the
    // Vornix panel copies the raw value, and the attachment writes it.
    get<juce::Slider> ("drive_slider").setValue (40.0, juce::sendNotificationSync);
    tick (vornixPanel);
    ASSERT_TRUE (pumpUntil ([&] { return getRaw (processor, "vornix_parameter") == 40.0f; }));
    EXPECT_DOUBLE_EQ (get<juce::Slider> ("vornix_slider").getValue(), 40.0);

    // The other direction copies raw values one to one as well.
    get<juce::Slider> ("vornix_slider").setValue (75.0, juce::sendNotificationSync);
    tick (drivePanel);
    ASSERT_TRUE (pumpUntil ([&] { return getRaw (processor, "drive_parameter") == 75.0f; }));

    // Released: the drive panel's own tick clears its side before the Vornix panel looks.
    tick (vornixPanel);
    pumpMessages (20);
    get<juce::Slider> ("drive_slider").setValue (10.0, juce::sendNotificationSync);
    tick (drivePanel);
    tick (vornixPanel);
    pumpMessages (50);
    EXPECT_EQ (processor.driveTouched.load(), 0);
    EXPECT_EQ (getRaw (processor, "vornix_parameter"), 75.0f);
}

TEST_F (EditorFixture, WithTheLinkOffNeitherKnobMovesTheOther)
{
    setRaw (processor, "latch_parameter", 0.0f);

    get<juce::Slider> ("drive_slider").setValue (40.0, juce::sendNotificationSync);
    get<juce::Slider> ("vornix_slider").setValue (20.0, juce::sendNotificationSync);
    for (int round = 0; round < 3; ++round)
    {
        tick (get ("vornix_panel"));
        tick (get ("distortion_panel"));
        pumpMessages (20);
    }

    EXPECT_EQ (getRaw (processor, "drive_parameter"), 40.0f);
    EXPECT_EQ (getRaw (processor, "vornix_parameter"), 20.0f);
}

// The button is the "Envelope Follower" parameter: a click sets it inside a gesture
// the host records, and the FX knob greys out while it is on.
class GestureCounter : public juce::AudioProcessorParameter::Listener
{
public:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }
    int gestures = 0;
};

TEST_F (EditorFixture, EnvelopeButtonClickSetsTheParameterInAGestureAndGreysTheFxKnob)
{
    auto& envelope = get<juce::Button> ("env_button");
    auto& mix = get<juce::Slider> ("mix_slider");
    auto* parameter = processor.parameters.getParameter ("envelope_follower_parameter");
    GestureCounter counter;
    parameter->addListener (&counter);

    click (envelope);
    EXPECT_TRUE (envelope.getToggleState());
    EXPECT_EQ (getRaw (processor, "envelope_follower_parameter"), 1.0f);
    EXPECT_EQ (counter.gestures, 1);
    EXPECT_TRUE (pumpUntil ([&] { return ! mix.isEnabled(); }));

    waitForButtonRelease (envelope);
    click (envelope);
    EXPECT_FALSE (envelope.getToggleState());
    EXPECT_EQ (getRaw (processor, "envelope_follower_parameter"), 0.0f);
    EXPECT_EQ (counter.gestures, 2);
    EXPECT_TRUE (pumpUntil ([&] { return mix.isEnabled(); }));
    parameter->removeListener (&counter);
}

TEST_F (EditorFixture, EnvelopeParameterFromAPresetLightsTheButtonAndGreysTheFxKnob)
{
    auto& envelope = get<juce::Button> ("env_button");
    auto& mix = get<juce::Slider> ("mix_slider");

    setRaw (processor, "envelope_follower_parameter", 1.0f);
    EXPECT_TRUE (envelope.getToggleState());
    EXPECT_TRUE (pumpUntil ([&] { return ! mix.isEnabled(); }));

    // The button and the parameter never get out of step: a click turns both off.
    click (envelope);
    EXPECT_FALSE (envelope.getToggleState());
    EXPECT_EQ (getRaw (processor, "envelope_follower_parameter"), 0.0f);
    EXPECT_TRUE (pumpUntil ([&] { return mix.isEnabled(); }));
}

TEST_F (EditorFixture, WaveformButtonsAreARadioGroupThatWritesTheChoiceAndTheTypeParameter)
{
    struct Case
    {
        const char* lfo;
        int index;
        const char* buttonName;
        int type;
    };
    const Case cases[] = {
        { "crush_lfo", 3, "lfo_square_button", 1 },
        { "fx_lfo", 6, "lfo_saw_button", 2 },
        { "hp_lfo", 0, "lfo_square_button", 1 },
        { "hp_lfo", 0, "lfo_sine_button", 0 },
    };

    for (const auto& c : cases)
    {
        auto& lfo = get (c.lfo);
        auto& chosen = findAs<juce::Button> (lfo, c.buttonName);

        // Clicking twice: the second click keeps the button on and sends the same value.
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            click (chosen);
            // A button still flashing from its click counts as under the mouse.
            waitForButtonRelease (chosen);
            const auto typeId = "lfo" + juce::String (c.index) + "_type";
            EXPECT_EQ (processor.getLfos().waveform (c.index), c.type) << c.lfo;
            EXPECT_EQ (getRaw (processor, typeId), (float) c.type) << c.lfo;

            for (const auto* name : { "lfo_sine_button", "lfo_square_button", "lfo_saw_button" })
                EXPECT_EQ (findAs<juce::Button> (lfo, name).getToggleState(), juce::String (name) == c.buttonName)
                    << c.lfo << " " << name;
        }
    }
}

TEST_F (EditorFixture, TypeAutomationMovesTheButtonsWithoutWritingTheChoice)
{
    auto& lfo = get ("hp_lfo");
    setRaw (processor, "lfo0_type", 2.0f);

    EXPECT_TRUE (pumpUntil ([&] { return findAs<juce::Button> (lfo, "lfo_saw_button").getToggleState(); }));
    EXPECT_FALSE (findAs<juce::Button> (lfo, "lfo_sine_button").getToggleState());
    EXPECT_FALSE (findAs<juce::Button> (lfo, "lfo_square_button").getToggleState());
    EXPECT_EQ (processor.getLfos().waveform (0), 0);
}

TEST_F (EditorFixture, ResetButtonRestartsTheLfoAndReturnsToOff)
{
    setRaw (processor, "lfo2_switch", 1.0f);
    setRaw (processor, "lfo2_amount", 1.0f);
    setRaw (processor, "lfo2", 3.0f);
    for (int block = 0; block < 20; ++block)
        processSilence (480);
    ASSERT_GT (std::abs (processor.getLfos().value (2)), 0.05f);

    auto& reset = findAs<juce::Button> (get ("vornix_lfo"), "lfo_reset_button");
    click (reset);
    EXPECT_FALSE (reset.getToggleState());
    EXPECT_EQ (getRaw (processor, "lfo2_reset"), 0.0f);

    // After a restart the first tick reads the sine at phase 0.
    processSilence (10);
    EXPECT_NEAR (processor.getLfos().value (2), 0.0f, 1.0e-3f);

    // A host that sets the reset parameter restarts the LFO too, and the editor
    // turns the parameter back off for it.
    for (int block = 0; block < 20; ++block)
        processSilence (480);
    ASSERT_GT (std::abs (processor.getLfos().value (2)), 0.05f);
    setRaw (processor, "lfo2_reset", 1.0f);
    EXPECT_EQ (getRaw (processor, "lfo2_reset"), 0.0f);
    processSilence (10);
    EXPECT_NEAR (processor.getLfos().value (2), 0.0f, 1.0e-3f);
    EXPECT_TRUE (pumpUntil ([&] { return ! reset.getToggleState(); }));
}

TEST_F (EditorFixture, SyncParameterDecidesWhichRateKnobShows)
{
    auto& lfo = get ("delay_lfo");
    auto& free = findAs<juce::Slider> (lfo, "lfo_slider");
    auto& synced = findAs<juce::Slider> (lfo, "lfo_sub_slider");

    for (const bool sync : { true, false, true })
    {
        setRaw (processor, "lfo4_sync", sync ? 1.0f : 0.0f);
        tick (lfo);
        EXPECT_EQ (synced.isVisible(), sync);
        EXPECT_EQ (synced.isEnabled(), sync);
        EXPECT_EQ (free.isVisible(), ! sync);
        EXPECT_EQ (free.isEnabled(), ! sync);
        EXPECT_EQ (findAs<juce::Button> (lfo, "lfo_sync_button").getToggleState(), sync);
    }
}

TEST_F (EditorFixture, StageSwitchesRequestTheirOnGainAtOnceAndTheDelaySwitchNone)
{
    struct Case
    {
        const char* name;
        const char* parameter;
        std::optional<Stage> stage;
    };
    const Case cases[] = {
        { "drive_switch", "drive_on_parameter", Stage::drive },
        { "vornix_switch", "vornix_on_parameter", Stage::vornix },
        { "crush_switch", "crush_on_parameter", Stage::crush },
        { "low_pass_switch", "low_pass_on_parameter", Stage::lowPass },
        { "delay_switch", "delay_on_parameter", std::nullopt },
    };
    const Stage allStages[] = { Stage::drive, Stage::vornix, Stage::crush, Stage::delay, Stage::lowPass };

    for (const auto& c : cases)
    {
        processSilence (16); // carries out and clears whatever is pending
        auto& onSwitch = get<juce::Button> (c.name);
        ASSERT_TRUE (onSwitch.getToggleState()) << c.name; // every stage starts on

        click (onSwitch);
        EXPECT_EQ (getRaw (processor, c.parameter), 0.0f) << c.name;
        for (const auto stage : allStages)
            EXPECT_EQ (processor.getPendingStageOnGain (stage), c.stage == stage ? 0 : -1) << c.name;

        click (onSwitch);
        EXPECT_EQ (getRaw (processor, c.parameter), 1.0f) << c.name;
        if (c.stage)
        {
            EXPECT_EQ (processor.getPendingStageOnGain (*c.stage), 1) << c.name;
        }
    }

    // The audio thread carries the request out at its next block.
    click (get<juce::Button> ("crush_switch"));
    processSilence (16);
    EXPECT_EQ (processor.getPendingStageOnGain (Stage::crush), -1);
    EXPECT_EQ (processor.getModulationTargets().crushOnGain, 0.0f);
}

TEST_F (EditorFixture, InfoDialogOpensFromTheTitleAndClosesOnAnyClick)
{
    auto& main = *editor->getChildComponent (0);
    auto& dialog = *main.getChildComponent (main.getNumChildComponents() - 1);

    // The invisible button covers the title, so a click on the name lands on it.
    auto* underTitle = main.getComponentAt (juce::Point<int> (90, 27));
    ASSERT_NE (underTitle, nullptr);
    EXPECT_EQ (underTitle->getName(), "vornix_dialog_button");

    for (int opening = 0; opening < 2; ++opening)
    {
        click (dynamic_cast<juce::Button&> (*underTitle));
        EXPECT_TRUE (dialog.isVisible());
        EXPECT_TRUE (dialog.isCurrentlyModal());
        EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (229, 82, 400, 400));

        // A click on the logo reaches the background button that lies above it.
        const auto logoCentre = findChild (dialog, "logo_button")->getBounds().getCentre();
        auto* hit = dialog.getComponentAt (logoCentre);
        ASSERT_NE (hit, nullptr);
        EXPECT_EQ (hit->getName(), "background_button");

        click (dynamic_cast<juce::Button&> (*hit));
        EXPECT_FALSE (dialog.isVisible());
        EXPECT_FALSE (dialog.isCurrentlyModal());
    }
}

TEST_F (EditorFixture, ParameterChangesFromAnotherThreadReachTheButtonsOnTheMessageThread)
{
    auto& lfo = get ("vornix_lfo");
    auto& onSwitch = findAs<juce::Button> (lfo, "lfo_switch_button");
    auto& envelope = get<juce::Button> ("env_button");

    std::thread automation ([this]
    {
        setRaw (processor, "lfo2_switch", 1.0f);
        setRaw (processor, "lfo2_type", 1.0f);
        setRaw (processor, "envelope_follower_parameter", 1.0f);
    });
    automation.join();

    EXPECT_TRUE (pumpUntil ([&] { return onSwitch.getToggleState() && envelope.getToggleState()
                                         && findAs<juce::Button> (lfo, "lfo_square_button").getToggleState(); }));
    EXPECT_FALSE (findAs<juce::Button> (lfo, "lfo_sine_button").getToggleState());
}

// Memory refused for the delay's lines neither stops the processor nor the host:
// blocks run with the delay passing audio through, and its switch says why.
TEST (Editor, DelaySwitchSaysSoWhenTheDelayHasNoMemory)
{
    QuorAudioPluginProcessor processor;
    {
        ScopedAddressSpaceLimit limit (64L << 20);
        ASSERT_TRUE (limit.isActive());
        processor.prepareToPlay (48000.0, 512);
    }
    EXPECT_FALSE (processor.delayLinesAvailable.load());

    // Passing through, the delay sounds as if it were switched off.
    QuorAudioPluginProcessor switchedOff;
    switchedOff.prepareToPlay (48000.0, 512);
    setRaw (switchedOff, "delay_on_parameter", 0.0f);
    for (auto* p : { &processor, &switchedOff })
        setRaw (*p, "delay_time", 100.0f);

    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        juce::AudioBuffer<float> refused (2, 512), reference (2, 512);
        fillSine (refused, 440.0, 48000.0, 0.5f, block * 512);
        fillSine (reference, 440.0, 48000.0, 0.5f, block * 512);

        processor.processBlock (refused, midi);
        switchedOff.processBlock (reference, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (refused.getSample (c, i), reference.getSample (c, i)) << block << " " << c << " " << i;
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    EXPECT_EQ (findAs<juce::Button> (*editor, "delay_switch").getTooltip(), "Tape Delay unavailable: not enough memory");
    processor.editorBeingDeleted (editor.get());
    editor.reset();

    // The next prepare with memory to spare gets the lines back.
    processor.prepareToPlay (48000.0, 512);
    EXPECT_TRUE (processor.delayLinesAvailable.load());
    editor.reset (processor.createEditorIfNeeded());
    EXPECT_EQ (findAs<juce::Button> (*editor, "delay_switch").getTooltip(), "Tape Delay On\n");
    processor.editorBeingDeleted (editor.get());
}

TEST (Editor, OpeningAndClosingWhileBlocksAndAutomationRunIsSafe)
{
    QuorAudioPluginProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    std::atomic<bool> running { true };
    AudioThread audio (processor, 48000.0, 256, 220.0);

    // Automation from a host thread reaches the editor's parameter listeners there.
    std::thread automation ([&]
    {
        for (int round = 0; running.load(); ++round)
        {
            setRaw (processor, "lfo" + juce::String (round % 7) + "_switch", (float) (round % 2));
            setRaw (processor, "lfo" + juce::String (round % 7) + "_type", (float) (round % 3));
            setRaw (processor, "envelope_follower_parameter", (float) (round % 2));
            setRaw (processor, "drive_parameter", (float) (round % 100));
            setRaw (processor, "latch_parameter", (float) (round % 2));
            std::this_thread::yield();
        }
    });

    for (int opening = 0; opening < 25; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        pumpMessages (10);
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    running = false;
    automation.join();
    audio.stop();
    pumpMessages (10);
}

// Hosts delete the processor on a thread of their own while the framework's
// message thread keeps running, so work on the message thread that touches the
// processor must come only from an open editor. With no editor, a spectrum
// frame stays waiting however long the message loop runs; with one, the
// spectral view takes the frames as they come.
TEST (Editor, OnlyAnOpenEditorComputesTheSpectrum)
{
    QuorAudioPluginProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    // Five blocks exceed one 2048-point frame, so a frame of the tone is handed over.
    for (int block = 0; block < 5; ++block)
    {
        fillSine (buffer, 1000.0, 48000.0, 0.5f, block * 512);
        processor.processBlock (buffer, midi);
    }

    pumpMessages (150);
    ASSERT_TRUE (processor.getAnalyser().processPendingFrame()) << "the frame was taken with no editor open";

    const auto& points = processor.getAnalyser().getScopeData();
    const auto peak = [&points] { return *std::max_element (points.begin(), points.end()); };
    ASSERT_GT (peak(), 0.1f);

    // With the editor open, silence reaches the points without any call from here.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (pumpUntil ([&]
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        pumpMessages (5);
        return peak() == 0.0f;
    }));

    processor.editorBeingDeleted (editor.get());
    editor.reset();
}

TEST (EditorSnapshot, PixelsShowTheBackgroundsTitleAndAKnobsValueArc)
{
    QuorAudioPluginProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    setRaw (processor, "mix_parameter", 50.0f);
    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    juce::MidiBuffer midi;
    processor.processBlock (silence, midi);

    const auto image = vornix::EditorSnapshot::render (processor);
    ASSERT_EQ (image.getWidth(), 858);
    ASSERT_EQ (image.getHeight(), 565);

    // Backgrounds: the main component and the view row, the tool bar's own fill,
    // the black views and the LFO row's translucent band over the main colour.
    expectColourNear (pixel (image, { 400, 82 }), juce::Colour (0xff383838), 0, "main component");
    expectColourNear (pixel (image, { 429, 185 }), juce::Colour (0xff383838), 0, "between the views");
    expectColourNear (pixel (image, { 550, 66 }), juce::Colour (0xff383838), 0, "tool bar fill");
    expectColourNear (pixel (image, { 20, 95 }), juce::Colour (0xff000000), 0, "time view");
    expectColourNear (pixel (image, { 640, 120 }), juce::Colour (0xff000000), 0, "spectral view");
    expectColourNear (pixel (image, { 62, 291 + 134 + 8 }),
                      juce::Colour (0xff383838).overlaidWith (juce::Colour (0xf1292929)), 1, "LFO row");

    // Silence: the scope traces sit on the middle line, in the dim royal blue of brightness 0.5.
    juce::Colour trace;
    for (int y = 85 + 97; y <= 85 + 103; ++y)
        if (image.getPixelAt (200, y).getBlue() > trace.getBlue())
            trace = image.getPixelAt (200, y);
    EXPECT_GT (trace.getBlue(), 2 * trace.getRed());
    EXPECT_GT (trace.getBlue(), 60);

    // The title: its brightest pixel is the gold text over the main colour.
    juce::Colour brightest;
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < 180; ++x)
            if (image.getPixelAt (x, y).getRed() > brightest.getRed())
                brightest = image.getPixelAt (x, y);
    expectColourNear (brightest, juce::Colour (0xff383838).overlaidWith (juce::Colour (0xc0ffd05b)), 8, "title");

    // The FX knob at half travel: lit arc before the value angle, dark arc after it.
    QuorAudioPluginProcessor layoutSource;
    std::unique_ptr<juce::AudioProcessorEditor> layout (layoutSource.createEditorIfNeeded());
    auto& knob = findAs<juce::Slider> (*layout, "mix_slider");
    const auto rotary = knob.getRotaryParameters();
    const auto area = knob.getLocalBounds().toFloat().reduced (10.0f);
    const float r = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f - 1.5f;
    const float valueAngle = (rotary.startAngleRadians + rotary.endAngleRadians) / 2.0f;
    const auto onArc = [&] (float angle)
    {
        const auto local = area.getCentre() + juce::Point<float> (std::sin (angle), -std::cos (angle)) * r;
        return layout->getLocalPoint (&knob, local).toInt();
    };

    const auto lit = pixel (image, onArc ((rotary.startAngleRadians + valueAngle) / 2.0f));
    const auto unlit = pixel (image, onArc ((valueAngle + rotary.endAngleRadians) / 2.0f));
    expectColourNear (lit, juce::Colour (0xff000000).overlaidWith (juce::Colour (0xa6d0d0d0)), 12, "value arc");
    expectColourNear (unlit, juce::Colour (0xff000000), 12, "background arc");

    layoutSource.editorBeingDeleted (layout.get());
}
