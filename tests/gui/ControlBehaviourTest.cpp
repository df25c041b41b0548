// What the editor's knobs and sliders do under the hand: double-click reset, fine
// drags, the wheel, typed values, values with units, tooltips, and the gestures
// around each change that hosts and the edit history rely on.
#include "EditorFixture.h"
#include "gui/PluginEditor.h"

using namespace vornix::test;

namespace
{
juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> at, juce::ModifierKeys mods, int clicks = 1,
                             juce::Point<float> downAt = {})
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                             downAt.isOrigin() ? at : downAt, now, clicks, false);
}

// Gesture begin and end calls a parameter sends, as a host would count them.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }

    juce::AudioProcessorParameter& parameter;
    int begun = 0, ended = 0;
};

class ControlBehaviourTest : public EditorFixture
{
protected:
    juce::Slider& slider (const char* parent, const char* name) { return findAs<juce::Slider> (get (parent), name); }
    juce::RangedAudioParameter& parameter (const char* id) { return *processor.parameters.getParameter (id); }
    float value (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

    void setParameter (const char* id, float plain)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
        pumpMessages (20);
    }

    // The mouse over a slider as the framework reports it: to the slider, then to its listeners.
    void hover (juce::Slider& knob, const juce::MouseEvent& event)
    {
        knob.mouseMove (event);
        static_cast<juce::MouseListener&> (behaviour()).mouseMove (event);
    }

    ControlBehaviour& behaviour()
    {
        auto* found = dynamic_cast<QuorAudioPluginEditor*> (editor.get());
        return *found->getControlBehaviour();
    }
};

struct SliderCase
{
    const char* parent;
    const char* name;
    const char* id;
};

const SliderCase sliderCases[] = {
    { "distortion_panel", "drive_slider", "drive_parameter" },
    { "filter_panel", "filter_cutoff_slider", "filter_cutoff_parameter" },
    { "delay_panel", "delay_feedback_slider", "delay_feedback" },
    { "crush_lfo", "lfo_slider", "lfo3" },
    { "local_mix2", "local_mix", "local_mix2" },
    { "tool_bar", "output_volume_slider", "output_volume_parameter" },
};
} // namespace

TEST_F (ControlBehaviourTest, DoubleClickReturnsToTheDefaultAsOneGestureAndOneUndoStep)
{
    for (const auto& c : sliderCases)
    {
        SCOPED_TRACE (c.name);
        auto& knob = slider (c.parent, c.name);
        auto& p = parameter (c.id);
        const float fallback = p.convertFrom0to1 (p.getDefaultValue());
        setParameter (c.id, p.convertFrom0to1 (p.getDefaultValue() > 0.5f ? 0.2f : 0.8f));
        ASSERT_NE (value (c.id), fallback);

        processor.editHistory.clear();
        const GestureCounter gestures (p);
        knob.mouseDoubleClick (mouseEvent (knob, knob.getLocalBounds().getCentre().toFloat(), {}, 2));

        EXPECT_NEAR (value (c.id), fallback, 1e-4f);
        EXPECT_EQ (gestures.begun, 1);
        EXPECT_EQ (gestures.ended, 1);

        EXPECT_TRUE (processor.editHistory.undo());
        EXPECT_NE (value (c.id), fallback);
        EXPECT_FALSE (processor.editHistory.canUndo());
    }

    // The left spread half has no attachment of its own: a reset there is one of the parameter.
    auto& left = slider ("tool_bar", "stereo_width_left");
    setParameter ("stereo_width_parameter", 1.5f);
    pumpMessages (50);
    auto& spread = parameter ("stereo_width_parameter");
    const GestureCounter gestures (spread);
    left.mouseDoubleClick (mouseEvent (left, { 5.0f, 5.0f }, {}, 2));
    EXPECT_NEAR (value ("stereo_width_parameter"), spread.convertFrom0to1 (spread.getDefaultValue()), 1e-4f);
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 1);
}

TEST_F (ControlBehaviourTest, ShiftOrCtrlDragMovesEightTimesFinerAndNeverJumps)
{
    struct Case
    {
        const char* parent;
        const char* name;
        const char* id;
        juce::Point<float> drag;
    };
    const Case cases[] = {
        { "distortion_panel", "drive_slider", "drive_parameter", { 0.0f, -40.0f } },
        { "delay_panel", "delay_feedback_slider", "delay_feedback", { 20.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& knob = slider (c.parent, c.name);
        auto& p = parameter (c.id);

        const auto moveBy = [&] (juce::ModifierKeys mods)
        {
            setParameter (c.id, p.convertFrom0to1 (0.3f));
            const float before = p.getValue();
            // The press lands off the thumb, where a plain click on a bar would jump.
            const juce::Point<float> start { 2.0f, (float) knob.getHeight() - 2.0f };
            hover (knob, mouseEvent (knob, start, mods));
            knob.mouseDown (mouseEvent (knob, start, mods.withFlags (juce::ModifierKeys::leftButtonModifier)));
            const float atPress = p.getValue();
            knob.mouseDrag (mouseEvent (knob, start + c.drag, mods.withFlags (juce::ModifierKeys::leftButtonModifier), 1, start));
            knob.mouseUp (mouseEvent (knob, start + c.drag, mods, 1, start));
            return std::pair { atPress - before, p.getValue() - before };
        };

        const auto [normalJump, normal] = moveBy ({});
        const auto [shiftJump, shift] = moveBy (juce::ModifierKeys::shiftModifier);
        const auto [ctrlJump, ctrl] = moveBy (juce::ModifierKeys::ctrlModifier);

        EXPECT_FLOAT_EQ (shiftJump, 0.0f);
        EXPECT_FLOAT_EQ (ctrlJump, 0.0f);
        ASSERT_GT (shift, 0.0f);
        EXPECT_NEAR (shift, ctrl, 1e-4f);
        if (normalJump == 0.0f)
        {
            EXPECT_NEAR (normal / shift, 8.0f, 1.5f);
        }
    }
}

TEST_F (ControlBehaviourTest, TheWheelStepsAsOneGesturePerTurn)
{
    auto& knob = slider ("distortion_panel", "drive_slider");
    setParameter ("drive_parameter", 20.0f);
    processor.editHistory.clear();
    const GestureCounter gestures (parameter ("drive_parameter"));

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.2f;
    knob.mouseWheelMove (mouseEvent (knob, { 30.0f, 30.0f }, {}), wheel);

    EXPECT_GT (value ("drive_parameter"), 20.0f);
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 1);
    EXPECT_TRUE (processor.editHistory.undo());
    EXPECT_NEAR (value ("drive_parameter"), 20.0f, 0.05f);
}

TEST_F (ControlBehaviourTest, TypedValuesInTheParametersUnitsAndGarbageChangesNothing)
{
    struct Case
    {
        const char* parent;
        const char* name;
        const char* id;
        const char* typed;
        float expected; // NAN: refused, the value stays
    };
    const Case cases[] = {
        { "filter_panel", "filter_cutoff_slider", "filter_cutoff_parameter", "440 Hz", 440.0f },
        { "filter_panel", "filter_cutoff_slider", "filter_cutoff_parameter", "1.5k", 1500.0f },
        { "filter_panel", "filter_cutoff_slider", "filter_cutoff_parameter", "2 kHz", 2000.0f },
        { "filter_panel", "filter_cutoff_slider", "filter_cutoff_parameter", "12 ms", NAN },
        { "delay_panel", "delay_time_slider", "delay_time", "250ms", 250.0f },
        { "distortion_panel", "drive_slider", "drive_parameter", "42.5 %", 42.5f },
        { "local_mix2", "local_mix", "local_mix2", "25%", 0.25f },
        { "crush_lfo", "lfo_sub_slider", "lfo3_sub", "1/16", 3.0f },
        { "crush_lfo", "lfo_sub_slider", "lfo3_sub", "1/3", NAN },
        { "distortion_panel", "drive_slider", "drive_parameter", "abc", NAN },
        { "distortion_panel", "drive_slider", "drive_parameter", "", NAN },
        { "distortion_panel", "drive_slider", "drive_parameter", "12abc", NAN },
        { "distortion_panel", "drive_slider", "drive_parameter", "--1", NAN },
        { "distortion_panel", "drive_slider", "drive_parameter", "1e999", NAN },
        { "distortion_panel", "drive_slider", "drive_parameter", "500", 100.0f }, // limited to the range
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " <- \"" + c.typed + "\"");
        auto& knob = slider (c.parent, c.name);
        auto& p = parameter (c.id);
        setParameter (c.id, p.convertFrom0to1 (0.5f));
        const float before = value (c.id);
        processor.editHistory.clear();

        const bool taken = behaviour().enterValue (knob, c.typed);

        if (std::isnan (c.expected))
        {
            EXPECT_FALSE (taken);
            EXPECT_EQ (value (c.id), before);
            EXPECT_FALSE (processor.editHistory.canUndo());
        }
        else
        {
            EXPECT_TRUE (taken);
            EXPECT_NEAR (value (c.id), c.expected, c.expected * 0.001f + 0.011f);
            EXPECT_TRUE (processor.editHistory.undo());
            EXPECT_NEAR (value (c.id), before, std::abs (before) * 1e-5f);
        }
    }
}

TEST_F (ControlBehaviourTest, RightClickOpensTheTextFieldAndReturnCommitsIt)
{
    auto& knob = slider ("delay_panel", "delay_time_slider");
    setParameter ("delay_time", 100.0f);

    const juce::Point<float> at { 30.0f, 30.0f };
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    hover (knob, mouseEvent (knob, at, {}));
    knob.mouseDown (mouseEvent (knob, at, right));
    knob.mouseUp (mouseEvent (knob, at, right));
    static_cast<juce::MouseListener&> (behaviour()).mouseUp (mouseEvent (knob, at, right));

    auto* entry = behaviour().getValueEntry();
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getText(), "100 ms");
    EXPECT_TRUE (entry->isVisible());
    EXPECT_EQ (entry->getParentComponent(), editor->getChildComponent (0));

    entry->setText ("333 ms");
    entry->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpUntil ([this] { return value ("delay_time") != 100.0f; });
    EXPECT_NEAR (value ("delay_time"), 333.0f, 0.5f);
    EXPECT_TRUE (pumpUntil ([this] { return behaviour().getValueEntry() == nullptr; }));
}

TEST_F (ControlBehaviourTest, ValuesShowWithTheirUnits)
{
    struct Case
    {
        const char* parent;
        const char* name;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        { "high_pass_panel", "high_pass_slider", 350.0, "350 Hz" },
        { "filter_panel", "filter_cutoff_slider", 12500.0, "12.50 kHz" },
        { "filter_panel", "filter_resonance_slider", 0.707, "0.71 Q" },
        { "delay_panel", "delay_time_slider", 120.0, "120 ms" },
        { "delay_panel", "delay_feedback_slider", 0.3, "30 %" },
        { "distortion_panel", "drive_slider", 12.5, "12.5 %" },
        { "crush_lfo", "lfo_slider", 2.5, "2.50 Hz" },
        { "crush_lfo", "lfo_sub_slider", 3.0, "1/16" },
        { "tool_bar", "output_volume_slider", 0.5, "0.50 \xc3\x97" },
        { "tool_bar", "stereo_width_right", 1.5, "150 %" },
        { "tool_bar", "stereo_width_left", 0.5, "150 %" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (slider (c.parent, c.name).getTextFromValue (c.value), juce::String::fromUTF8 (c.shown)) << c.name;

    // Shown while dragging (and on hover), inside the editor so it scales with it.
    auto& knob = slider ("distortion_panel", "drive_slider");
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    knob.mouseDown (mouseEvent (knob, { 30.0f, 30.0f }, left));
    ASSERT_NE (knob.getCurrentPopupDisplay(), nullptr);
    EXPECT_EQ (knob.getCurrentPopupDisplay()->getParentComponent(), editor->getChildComponent (0));
    knob.mouseUp (mouseEvent (knob, { 30.0f, 30.0f }, {}));
}

TEST_F (ControlBehaviourTest, EveryControlSaysWhatItDoes)
{
    std::function<void (juce::Component&)> check = [&] (juce::Component& component)
    {
        const bool isControl = dynamic_cast<juce::Slider*> (&component) != nullptr || dynamic_cast<juce::Button*> (&component) != nullptr
                               || dynamic_cast<juce::ComboBox*> (&component) != nullptr;
        if (isControl)
        {
            auto* client = dynamic_cast<juce::SettableTooltipClient*> (&component);
            ASSERT_NE (client, nullptr) << component.getName();
            EXPECT_TRUE (client->getTooltip().trim().isNotEmpty()) << component.getName() << " in "
                                                                    << (component.getParentComponent() != nullptr ? component.getParentComponent()->getName() : "");
        }

        for (auto* child : component.getChildren())
            check (*child);
    };
    check (*editor->getChildComponent (0));
}

TEST_F (ControlBehaviourTest, KeysStepThroughTypedValuesAndAPresetChoiceOneStepEach)
{
    const auto values = [this]
    {
        std::vector<float> all;
        for (auto* p : processor.getParameters())
            all.push_back (p->getValue());
        return all;
    };
    // Values come back through each parameter's range, so compare to a rounding step.
    const auto same = [] (const std::vector<float>& a, const std::vector<float>& b)
    {
        for (size_t k = 0; k < a.size(); ++k)
            if (std::abs (a[k] - b[k]) > 1e-5f)
                return false;
        return a.size() == b.size();
    };

    processor.editHistory.clear();
    const auto before = values();

    // Choosing "Destroy" in the preset box moves many parameters: one step.
    auto& presetBox = findAs<juce::ComboBox> (get ("tool_bar"), "preset_box");
    presetBox.setSelectedId (5, juce::sendNotificationSync);
    const auto preset = values();
    ASSERT_NE (preset, before);

    behaviour().enterValue (slider ("delay_panel", "delay_time_slider"), "444 ms");
    ASSERT_NEAR (value ("delay_time"), 444.0f, 0.5f);

    const auto press = [this] (int key, juce::ModifierKeys mods) { return editor->keyPressed (juce::KeyPress (key, mods, 0)); };
    const auto command = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
    const auto commandShift = juce::ModifierKeys (juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);

    EXPECT_TRUE (press ('z', command));
    EXPECT_TRUE (same (values(), preset));
    EXPECT_TRUE (press ('z', command));
    EXPECT_TRUE (same (values(), before));
    EXPECT_TRUE (press ('z', commandShift));
    EXPECT_TRUE (same (values(), preset));
    EXPECT_TRUE (press ('y', command));
    EXPECT_NEAR (value ("delay_time"), 444.0f, 0.5f);

    // Other keys go on to the host.
    EXPECT_FALSE (press ('a', command));
    EXPECT_FALSE (press ('z', {}));
}

// The process's one tooltip window, and the pointer polling that comes with it,
// is held while the mouse is over the editor and let go once it has left.
TEST_F (ControlBehaviourTest, TheTooltipWindowIsHeldOnlyWhileTheMouseIsOverTheEditor)
{
    const juce::SharedResourcePointer<juce::TooltipWindow> probe;
    EXPECT_EQ (probe.getReferenceCount(), 1);

    auto& panel = get ("control_panel");
    editor->mouseEnter (mouseEvent (panel, { 5.0f, 5.0f }, {}));
    EXPECT_EQ (probe.getReferenceCount(), 2);
    editor->mouseEnter (mouseEvent (panel, { 9.0f, 9.0f }, {}));
    EXPECT_EQ (probe.getReferenceCount(), 2);

    // The pointer is nowhere over this editor, which is not even on the screen.
    editor->mouseExit (mouseEvent (panel, { 9.0f, 9.0f }, {}));
    EXPECT_EQ (probe.getReferenceCount(), 1);
}
