#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// How a control's value reads to the user: the number in the parameter's own
// units with its unit ("350 Hz", "12.5 %", "120 ms"), and the way back from what
// the user types. One row per kind of slider, found by the slider's name.
struct ValueText
{
    const char* sliderName;
    const char* unit;
    double factor;   // shown = value × factor
    int decimals;
    bool mirrored;   // the slider runs 2 - value (the left stereo spread half)

    // The row for this slider; nullptr for a slider not in the table.
    static const ValueText* find (const juce::Slider&);

    juce::String format (double value) const;

    // The slider value for a typed text, or nothing when the text is no number in
    // these units ("abc", "12 ms" for a frequency, "" ...). Accepts the unit or
    // none, any letter case, and "k" before Hz.
    std::optional<double> parse (const juce::String& text) const;
};
