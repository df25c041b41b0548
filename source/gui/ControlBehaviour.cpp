/*
 * Walks the editor's component tree once, from the constructor, and gives every control its shared
 * behaviour. Blank tooltips are filled from a table keyed by component name. Each slider that has
 * a ValueText row gets value formatting and parsing, a popup, wheel steps, fine dragging and a
 * typed-value field on right-click, and this object registers as its mouse and slider listener.
 * The two sliders tagged by the "stereo_width" property are linked, so dragging the -1 one sets
 * the +1 one to 2 minus its value inside one held gesture. Command with Z or Y drives the
 * processor's edit history.
 */
#include "gui/ControlBehaviour.h"

#include "PluginProcessor.h"

namespace
{
    // Controls that came without a tooltip, by component name.
    struct TooltipRow
    {
        const char* name;
        const char* tooltip;
    };

    // Matched by exact component name; a control whose name is not listed gets an empty tooltip.
    const TooltipRow tooltipRows[] = {
        { "lfo_led", "LFO activity: lights while the LFO runs" },
        { "vornix_image_button", "Open the maker's website" },
        { "vornix_dialog_button", "About Vornix" },
        { "env_button", "Envelope Follower" },
        { "preset_box", "Presets" },
        { "logo_button", "Open the maker's website" },
        { "background_button", "Close" },
        { "time_view", "The output's waveform" },
        { "spectral_view", "The output's spectrum" },
    };

    // Linear search where the first row whose name equals the component's name wins, passed
    // through TRANS; with no match it returns an empty string, so the blank tooltip stays blank.
    juce::String fallbackTooltip (const juce::Component& component)
    {
        for (const auto& row : tooltipRows)
            if (component.getName() == row.name)
                return TRANS (row.tooltip);

        return {};
    }
} // namespace

ControlBehaviour::ControlBehaviour (juce::Component& rootToUse, QuorAudioPluginProcessor& processorToUse)
    : root (rootToUse), processor (processorToUse)
{
    // setUp runs only here, so components added under root after construction get none of this
    // behaviour.
    setUp (root);
}

ControlBehaviour::~ControlBehaviour()
{
    // The field is a child of root, so it is taken off root first; resetting mirroredDrag then
    // ends any open gesture on the mirrored slider, so its start has a matching end.
    closeValueEntry();
    mirroredDrag.reset();

    // These are exactly the sliders setUpSlider registered on, so exactly those are unhooked.
    for (auto& [slider, settings] : dragSettings)
    {
        slider->removeMouseListener (this);
        slider->removeListener (this);
    }
}

void ControlBehaviour::setUp (juce::Component& component)
{
    // Only a SettableTooltipClient whose tooltip is empty after trimming gets the table's text, so
    // a tooltip of spaces counts as blank.
    if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (&component);
        client != nullptr && client->getTooltip().trim().isEmpty())
        client->setTooltip (fallbackTooltip (component));

    // The scope and the spectrum are sliders only in name: no value to show or set.
    if (auto* slider = dynamic_cast<juce::Slider*> (&component); slider != nullptr && ValueText::find (*slider) != nullptr)
        setUpSlider (*slider);

    // Depth-first: a parent is set up before its children.
    for (auto* child : component.getChildren())
        setUp (*child);
}

void ControlBehaviour::setUpSlider (juce::Slider& slider)
{
    // Non-null here because setUp calls this only after find succeeded; both lambdas keep this
    // pointer, and the second also keeps a reference to the slider.
    const auto* text = ValueText::find (slider);
    slider.textFromValueFunction = [text] (double value) { return text->format (value); };
    slider.valueFromTextFunction = [text, &slider] (const juce::String& typed)
    {
        // Text that does not parse yields the slider's current value, so a bad entry in the
        // slider's own text box changes nothing.
        return text->parse (typed).value_or (slider.getValue());
    };

    // Popup while dragging and on hover, shown inside root; the hover popup hides after 1500 ms.
    slider.setPopupDisplayEnabled (true, true, &root, 1500);
    slider.setScrollWheelEnabled (true);
    // Ctrl means fine here, not the framework's velocity mode.
    slider.setVelocityModeParameters (1.0, 1, 0.0, false);

    // The slider's own settings, saved before any change, so setFine can restore them after fine
    // mode.
    dragSettings[&slider] = { (double) slider.getMouseDragSensitivity(), slider.getSliderSnapsToMousePosition() };
    slider.addMouseListener (this, false);
    slider.addListener (this);

    // A missing property reads as 0, so the slider is neither; a later slider with the same tag
    // replaces an earlier one. Once both are found, the mirror's double-click value becomes 2
    // minus the partner's, e.g. 1.3 gives 0.7.
    if ((int) slider.getProperties()["stereo_width"] == -1)
        mirror = &slider;
    else if ((int) slider.getProperties()["stereo_width"] == 1)
        mirrored = &slider;

    // The mirror's default is its partner's, seen from the other side.
    if (mirror != nullptr && mirrored != nullptr)
        mirror->setDoubleClickReturnValue (true, 2.0 - mirrored->getDoubleClickReturnValue());
}

// A slider that was never set up is ignored.
void ControlBehaviour::setFine (juce::Slider& slider, bool fine)
{
    const auto settings = dragSettings.find (&slider);
    if (settings == dragSettings.end())
        return;

    const auto& normal = settings->second;
    // Rounded to whole pixels for the full range; e.g. a stored 250 becomes 2000 in fine mode, and
    // fine false puts back 250.
    slider.setMouseDragSensitivity (juce::roundToInt (normal.sensitivity * (fine ? fineDragFactor : 1.0)));
    // A fine drag moves from where the value is; it never jumps to the mouse.
    slider.setSliderSnapsToMousePosition (fine ? false : normal.snapsToMouse);
}

void ControlBehaviour::mouseEnter (const juce::MouseEvent& event)
{
    // Entering counts as a move, so the fine state and the hover value are fresh as soon as the
    // pointer arrives.
    mouseMove (event);
}

void ControlBehaviour::mouseMove (const juce::MouseEvent& event)
{
    // The framework sends a move when a modifier key changes, so Shift held over a
    // knob is seen before the press.
    if (auto* slider = dynamic_cast<juce::Slider*> (event.eventComponent); slider != nullptr && ! event.mods.isAnyMouseButtonDown())
    {
        setFine (*slider, event.mods.isShiftDown() || event.mods.isCtrlDown());
        // Saved only while no button is down: this is the value mouseUp puts back after a
        // right-button drag.
        hoverValues[slider] = slider->getValue();
    }
}

void ControlBehaviour::mouseUp (const juce::MouseEvent& event)
{
    auto* slider = dynamic_cast<juce::Slider*> (event.eventComponent);
    // Only a popup-menu release on a slider opens the field; other releases pass through
    // untouched.
    if (slider == nullptr || ! event.mods.isPopupMenu())
        return;

    // A right-button drag moved the slider but not its parameter: put it back.
    if (const auto hovered = hoverValues.find (slider); hovered != hoverValues.end())
        slider->setValue (hovered->second, juce::dontSendNotification);

    showValueEntry (*slider);
}

void ControlBehaviour::sliderValueChanged (juce::Slider* slider)
{
    // Acts only while a mirror drag gesture is open, so changes that arrive from elsewhere are not
    // pushed; e.g. a mirror at 0.6 sets the partner to 1.4, synchronously so its attachment writes
    // at once.
    if (slider == mirror && mirrored != nullptr && mirroredDrag.has_value())
        mirrored->setValue (2.0 - mirror->getValue(), juce::sendNotificationSync);
}

void ControlBehaviour::sliderDragStarted (juce::Slider* slider)
{
    // Opens a drag notification on the partner for the whole drag, so its writes form one gesture;
    // emplace replaces any earlier one.
    if (slider == mirror && mirrored != nullptr)
        mirroredDrag.emplace (*mirrored);
}

void ControlBehaviour::sliderDragEnded (juce::Slider* slider)
{
    if (slider == mirror)
        mirroredDrag.reset();
}

void ControlBehaviour::showValueEntry (juce::Slider& slider)
{
    // At most one field exists; opening a second closes the first.
    closeValueEntry();

    valueEntry = std::make_unique<juce::TextEditor> ("value_entry");
    auto& entry = *valueEntry;
    entrySlider = &slider;

    // The slider's bounds in root's coordinates. The box is at least 70 wide and 22 high, centred
    // on the slider and kept inside root; e.g. a 60x60 slider at (37,36) gives a 70x22 box at
    // (32,55).
    const auto area = root.getLocalArea (&slider, slider.getLocalBounds());
    entry.setBounds (juce::Rectangle<int> (juce::jmax (area.getWidth(), 70), 22).withCentre (area.getCentre())
                         .constrainedWithin (root.getLocalBounds()));
    entry.setJustification (juce::Justification::centred);
    entry.setSelectAllWhenFocused (true);
    // Starts with the slider's own formatted value, which is selected whole when focused.
    entry.setText (slider.getTextFromValue (slider.getValue()), false);
    entry.setTooltip (TRANS ("Type a value and press Enter; Escape cancels"));

    // entrySlider is a SafePointer, so a slider deleted while the field is open gets no value. The
    // close is posted, not done here, so the editor is not destroyed inside its own key callback,
    // and the weak reference skips it if the field is already gone.
    entry.onReturnKey = [this]
    {
        if (auto* target = entrySlider.getComponent())
            enterValue (*target, valueEntry->getText());
        juce::MessageManager::callAsync ([safe = juce::WeakReference<juce::Component> (valueEntry.get()), this]
                                         {
                                             if (safe != nullptr)
                                                 closeValueEntry();
                                         });
    };
    entry.onEscapeKey = [this]
    {
        juce::MessageManager::callAsync ([safe = juce::WeakReference<juce::Component> (valueEntry.get()), this]
                                         {
                                             if (safe != nullptr)
                                                 closeValueEntry();
                                         });
    };
    // Losing focus cancels like Escape: the text is dropped.
    entry.onFocusLost = entry.onEscapeKey;

    root.addAndMakeVisible (entry);
    entry.grabKeyboardFocus();
}

// Fails with false for a slider without a ValueText row or text that does not parse, leaving the
// value unchanged.
bool ControlBehaviour::enterValue (juce::Slider& slider, const juce::String& text)
{
    const auto* row = ValueText::find (slider);
    const auto parsed = row != nullptr ? row->parse (text) : std::optional<double> {};
    if (! parsed.has_value())
        return false;

    // The same gesture a drag makes, so the host and the edit history see one change.
    const juce::Slider::ScopedDragNotification drag (slider);
    // Clamped to the range, then snapped to the slider's interval; e.g. on a 0 to 1 slider a typed
    // 1.5 becomes 1.0.
    slider.setValue (slider.snapValue (juce::jlimit (slider.getMinimum(), slider.getMaximum(), *parsed),
                                       juce::Slider::notDragging),
                     juce::sendNotificationSync);
    return true;
}

void ControlBehaviour::closeValueEntry()
{
    // Removed from root before it is freed, so root never keeps a pointer to a dead child.
    if (valueEntry != nullptr)
        root.removeChildComponent (valueEntry.get());
    valueEntry.reset();
    entrySlider = nullptr;
}

bool ControlBehaviour::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // isCommandDown is Cmd on macOS and Ctrl elsewhere.
    if (! mods.isCommandDown())
        return false;

    // Lower-cased so a 'Z' changed by Shift still matches.
    const int code = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode());

    if (code == 'z' && ! mods.isShiftDown())
    {
        processor.editHistory.undo();
        return true;
    }

    // Shift+Z redoes, and so does Y whether or not Shift is held.
    if ((code == 'z' && mods.isShiftDown()) || code == 'y')
    {
        processor.editHistory.redo();
        return true;
    }

    return false;
}
