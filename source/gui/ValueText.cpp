/*
 * Maps each named slider to the text it shows and back again, using a fixed table with one row per
 * kind of slider. find matches the slider's name against the rows. format turns a value into text,
 * and parse turns typed text back into a value. parse undoes format's steps in reverse order: it
 * strips the unit, reads "k" as thousands, divides by the factor and then undoes the mirror. The
 * sub-sync row skips all of this and maps directly between an index and the division strings.
 */
#include "gui/ValueText.h"

#include <cmath>
#include <regex>

namespace
{
    // The LFO sub-sync knob's steps, as its knob prints them.
    const char* const divisions[] = { "1/2", "1/4", "1/8", "1/16", "1/32" };

    // Each row reads name, unit, factor, decimals, mirrored; find returns the first row whose name
    // matches, so a repeated name would only ever reach its first row.
    const ValueText rows[] = {
        { "high_pass_slider", "Hz", 1.0, 0, false },
        { "filter_cutoff_slider", "Hz", 1.0, 0, false },
        { "hp_resonance_slider", "Q", 1.0, 2, false },
        { "filter_resonance_slider", "Q", 1.0, 2, false },
        { "drive_slider", "%", 1.0, 1, false },
        { "vornix_slider", "%", 1.0, 1, false },
        { "bit_depth_slider", "%", 1.0, 1, false },
        { "mix_slider", "%", 1.0, 1, false },
        { "crossfade_slider", "%", 100.0, 0, false },
        { "delay_feedback_slider", "%", 100.0, 0, false },
        { "delay_time_slider", "ms", 1.0, 0, false },
        { "lfo_slider", "Hz", 1.0, 2, false },
        { "lfo_sub_slider", "", 1.0, 0, false },
        { "lfo_amount_slider", "%", 100.0, 0, false },
        { "local_mix", "%", 100.0, 0, false },
        { "output_volume_slider", "\xc3\x97", 1.0, 2, false },
        { "stereo_width_right", "%", 100.0, 0, false },
        { "stereo_width_left", "%", 100.0, 0, true },
    };

    juce::String timesSign()
    {
        return juce::String::fromUTF8 ("\xc3\x97");
    }

    bool isSubSync (const ValueText& row)
    {
        return juce::String (row.sliderName) == "lfo_sub_slider";
    }
} // namespace

const ValueText* ValueText::find (const juce::Slider& slider)
{
    for (const auto& row : rows)
        if (slider.getName() == row.sliderName)
            return &row;

    return nullptr;
}

juce::String ValueText::format (double value) const
{
    if (isSubSync (*this))
    {
        // Rounds to the nearest index, so 2.6 reads "1/16"; anything outside 0 to 4 prints as
        // empty text.
        const int index = juce::roundToInt (value);
        return index >= 0 && index < (int) std::size (divisions) ? juce::String (divisions[index]) : juce::String();
    }

    // Example: stereo_width_left at 1.25 shows (2 − 1.25) × 100 = 75, printed with 0 decimals as
    // "75 %".
    const double shown = (mirrored ? 2.0 - value : value) * factor;
    const auto unitText = juce::String::fromUTF8 (unit);

    // Example: 1500 Hz reads "1.50 kHz"; the kHz form always uses two decimals, whatever the row's
    // own count is.
    if (unitText == "Hz" && shown >= 1000.0)
        return juce::String (shown / 1000.0, 2) + " kHz";

    return juce::String (shown, decimals) + (unitText.isEmpty() ? juce::String() : " " + unitText);
}

std::optional<double> ValueText::parse (const juce::String& typed) const
{
    auto text = typed.trim();

    if (isSubSync (*this))
    {
        for (int i = 0; i < (int) std::size (divisions); ++i)
            if (text == divisions[i])
                return (double) i;
        return std::nullopt;
    }

    const auto unitText = juce::String::fromUTF8 (unit);
    double multiplier = 1.0;

    // Example: "1.5 kHz" loses "Hz" here and becomes "1.5 k"; the next step strips the "k" and
    // sets the 1000 multiplier, so the result is 1500.
    if (unitText.isNotEmpty() && text.endsWithIgnoreCase (unitText))
        text = text.dropLastCharacters (unitText.length()).trimEnd();

    if (unitText == "Hz" && text.endsWithIgnoreCase ("k"))
    {
        text = text.dropLastCharacters (1).trimEnd();
        multiplier = 1000.0;
    }

    if (unitText == timesSign() && (text.startsWithIgnoreCase ("x") || text.startsWith (unitText)))
        text = text.substring (1).trimStart();

    // A number and nothing else.
    static const std::regex number (R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)");
    // The pattern stops getDoubleValue from reading only a leading number, as in "12abc"; an
    // exponent too large for a double still passes and is left to the finiteness check below.
    if (! std::regex_match (text.toStdString(), number))
        return std::nullopt;

    const double typedValue = text.getDoubleValue() * multiplier;
    if (! std::isfinite (typedValue))
        return std::nullopt;

    const double value = typedValue / factor;
    return mirrored ? 2.0 - value : value;
}
