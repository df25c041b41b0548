#pragma once

#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// One control of a stage panel: a row of the panel's table.
struct StageControl
{
    enum class Kind
    {
        rotaryKnob,     // rotary slider without a text box
        horizontalBar,  // linear horizontal slider without a text box
        stageSwitch,    // the click-toggling on switch of the stage
        titleLabel,     // the gold "Roboto" heading
        valueLabel,     // the small white caption under the wave-reflection knob
        envelopeButton  // the picture button that switches the envelope follower
    };

    const char* name;
    Kind kind;
    const char* text;
    const char* tooltip;
    const char* parameterId; // nullptr: bound to no parameter
    juce::Rectangle<int> (*bounds) (int width, int height);
    bool led = false;        // sets the slider property "LED"
};

// A panel of the top row: it builds its controls from a table, in table order,
// binds each to its parameter, lays them out from the table's bounds formulas
// and, for the switched stages, moves the stage's on-gain target the moment the
// switch is clicked. Owns its controls and their attachments; the attachments go first.
class StagePanel : public juce::Component, private juce::Button::Listener
{
public:
    using SwitchedStage = QuorAudioPluginProcessor::SwitchedStage;

    StagePanel (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&, std::vector<StageControl> table,
                std::optional<SwitchedStage> switchedStage);
    ~StagePanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    // The control of the row with this component name; the name must be in the table.
    juce::Component& control (const char* name) const;
    juce::Slider& slider (const char* name) const;
    juce::Button& button (const char* name) const;

    // Clicks of controls other than the stage switch (the envelope button).
    virtual void otherButtonClicked (juce::Button&) {}

    QuorAudioPluginProcessor& processor;
    juce::AudioProcessorValueTreeState& state;

private:
    void buttonClicked (juce::Button*) override;
    std::unique_ptr<juce::Component> createControl (const StageControl&);

    std::vector<StageControl> table;
    std::optional<SwitchedStage> switchedStage;
    std::vector<std::unique_ptr<juce::Component>> controls;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    juce::Button* stageSwitch = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StagePanel)
};

// Bounds formulas shared by the panels' tables (W and H are the panel's size).
namespace stage_bounds
{
    inline juce::Rectangle<int> knobBounds (int w, int) { return { w / 2 - 32, 39, 65, 65 }; }
    inline juce::Rectangle<int> barBounds (int w, int) { return { w / 2 - 30, 104, 60, 24 }; }
    inline juce::Rectangle<int> switchBounds (int w, int) { return { w / 2 - 40, 9, 80, 30 }; }
} // namespace stage_bounds
