#pragma once

#include "gui/ValueText.h"

#include <map>
#include <optional>

class QuorAudioPluginProcessor;

// What every control of the editor does under the hand, set up in one place by
// walking the finished component tree: each slider shows its value with its unit
// while dragged and on hover, moves finely while Shift or Ctrl is held, steps with
// the wheel, goes back to its default on a double-click (the attachment's own) and
// takes a typed value after a right-click; every control says in a tooltip what it
// does. Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y step through the instance's edit history.
// It hears the sliders' mouse events as their mouse listener.
class ControlBehaviour : public juce::MouseListener, private juce::Slider::Listener
{
public:
    // How much finer a drag with Shift or Ctrl held moves.
    static constexpr double fineDragFactor = 8.0;

    ControlBehaviour (juce::Component& root, QuorAudioPluginProcessor&);
    ~ControlBehaviour() override;

    // Undo and redo keys; false for any other key, which goes on to the host.
    bool keyPressed (const juce::KeyPress&);

    // Opens the text field for a typed value over this slider.
    void showValueEntry (juce::Slider&);

    // The typed text for this slider, as the text field commits it: a number in the
    // slider's units sets it as one gesture; anything else changes nothing. Returns
    // whether the value was taken.
    bool enterValue (juce::Slider&, const juce::String& text);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // The text field while it is open.
    juce::TextEditor* getValueEntry() const noexcept { return valueEntry.get(); }

private:
    struct DragSettings
    {
        double sensitivity;
        bool snapsToMouse;
    };

    void setUp (juce::Component&);
    void setUpSlider (juce::Slider&);
    void setFine (juce::Slider&, bool fine);
    void closeValueEntry();


    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Component& root;
    QuorAudioPluginProcessor& processor;
    std::map<juce::Slider*, DragSettings> dragSettings;
    std::map<juce::Slider*, double> hoverValues;

    // The left stereo spread half has no attachment; it moves its right partner as its gesture.
    juce::Slider* mirror = nullptr;
    juce::Slider* mirrored = nullptr;
    std::optional<juce::Slider::ScopedDragNotification> mirroredDrag;

    std::unique_ptr<juce::TextEditor> valueEntry;
    juce::Component::SafePointer<juce::Slider> entrySlider;
};
