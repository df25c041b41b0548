#pragma once

#include "gui/ControlBehaviour.h"
#include "gui/MainComponent.h"
#include "gui/VornixLookAndFeel.h"

#include <optional>

// The window the host shows: MainComponent, laid out at 858 × 565, drawn through a
// scale transform so the whole editor grows from 75 % to 200 % with its aspect
// ratio kept. The size comes from the instance, else from the user's default, and
// a corner resizer, the right-click scale menu and the host change it. The host's
// display scale stays the framework's: it transforms this editor as a whole.
class QuorAudioPluginEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int editorWidth = 858;
    static constexpr int editorHeight = 565;

    QuorAudioPluginEditor (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
    ~QuorAudioPluginEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    // The factor the content is drawn at.
    float getUserScale() const noexcept { return userScale; }

    // Resizes the editor to this factor (limited to 75..200 %) and remembers it for
    // this instance and as the user's default for new ones.
    void setUserScale (float scale);

    ControlBehaviour* getControlBehaviour() const noexcept { return controlBehaviour.get(); }

    // The right-click menu of the background: one item per size, id = percent.
    juce::PopupMenu createScaleMenu() const;

private:
    QuorAudioPluginProcessor& processor;

    // Declared first so it outlives every component that draws with it.
    VornixLookAndFeel lookAndFeel;
    std::unique_ptr<MainComponent> mainComponent;
    std::unique_ptr<ControlBehaviour> controlBehaviour;
    // One tooltip window for all open editors of the process, held only while the
    // mouse is over this one: the window and the framework's mouse watching that
    // comes with it poll the pointer several times a second, an idle cost an
    // editor nobody points at need not pay.
    std::optional<juce::SharedResourcePointer<juce::TooltipWindow>> tooltipWindow;
    float userScale = 1.0f;
    // The size last written as the default.
    float openedScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorAudioPluginEditor)
};
