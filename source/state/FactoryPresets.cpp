/*
 * Defines the factory presets as a table of parameter IDs against one column of normalised values
 * per preset, and applies one column to a processor. Each row is looked up by ID among the
 * processor's ranged parameters and written in table order. A cell marked none leaves its
 * parameter untouched, and a cell marked pulse writes 1 then 0. Presets are found by name,
 * ignoring case, and addressed by their index into names(), whose order matches the table's
 * columns.
 */
#include "state/FactoryPresets.h"

#include "state/ParameterTable.h"

#include <cmath>

namespace vornix
{

namespace
{
    // Normalised values are 0..1, so negative markers are free for the two special cells.
    constexpr float none = -1.0f;  // the preset leaves this parameter alone
    constexpr float pulse = -2.0f; // written 1 and then 0: a phase reset

    // One table row: a parameter ID and one value per preset, in names() order.
    struct Row
    {
        const char* id;
        std::array<float, FactoryPresets::count> values;
    };

    // Short aliases so the table's columns stay aligned.
    constexpr float N = none;
    constexpr float P = pulse;

    // Indexes the LFO ID table directly with k, with no offset.
    const LfoParameterIds& lfo (int k) { return ParameterTable::lfoIds()[(size_t) k]; }

    // Columns: Default, Warm, Warp, Break, Destroy, Thrash, Beat. The row order is the write order.
    const Row table[] = {
        { ids::driveOn, { 1, 1, 1, 1, 1, 1, 1 } },
        { ids::vornixOn, { 1, 1, 1, 1, 1, 1, 1 } },
        { ids::crushOn, { 1, 1, 0, 1, 1, 0, 1 } },
        { ids::delayOn, { 1, 1, 1, 0, 1, 1, 1 } },
        { ids::lpOn, { 1, 1, 1, 1, 1, 1, 1 } },
        { ids::hpCutoff, { 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f } },
        { ids::driveAmount, { 0, 0.3f, 0.25f, 0.5f, 1, 0.35f, 0.25f } },
        { lfo (1).onSwitch, { 0, 1, 1, 1, 1, 1, 1 } },
        { lfo (1).rate, { 0, 0.5f, 0.5f, 0.1f, 0.125f, 0, N } },
        { lfo (1).sub, { N, N, 0.5f, N, N, 1, 0.25f } },
        { lfo (1).amount, { 0, 0.5f, 0.25f, 0.5f, 0.5f, 1, 1 } },
        { lfo (1).type, { 0, 0, 0, 0, 0, 0, 0.5f } },
        { lfo (1).sync, { 0, 0, 1, 0, 0, 1, 1 } },
        { lfo (1).reset, { N, N, N, N, N, N, P } },
        { ids::crossfade, { N, N, N, N, 0.4f, N, N } },
        { ids::latch, { 0, 0, 0, 0, 1, 0, 0 } },
        { ids::vornixAmount, { 0, 0.1f, 0.25f, 0.5f, 1, 0.35f, 0.1f } },
        { lfo (2).onSwitch, { 0, 1, 1, 1, 1, 1, 1 } },
        { lfo (2).rate, { 0, 0.5f, 0.25f, 0.1f, 0.25f, 0, 1 } },
        { lfo (2).sub, { N, N, 0.25f, N, N, 1, 0.25f } },
        { lfo (2).amount, { 0, 0.5f, 0.5f, 0.5f, 0.5f, 1, N } },
        { lfo (2).type, { 0, 1, 0, 0, 0, 1, 0.5f } },
        { lfo (2).sync, { 0, 0, 1, 0, 0, 1, 1 } },
        { lfo (2).reset, { N, N, N, N, N, N, P } },
        { ids::crushAmount, { 0, 0, 0, 0.125f, 1, 0, 0 } },
        { lfo (3).onSwitch, { 0, 0, 0, 0, 1, 0, 0 } },
        { lfo (3).rate, { 0, 0, 0.25f, 0, 0.5f, 0, 0 } },
        { lfo (3).sub, { N, N, 0.25f, N, N, N, N } },
        { lfo (3).amount, { 0, 0, 0.25f, 0, 0.5f, 0, 0 } },
        { lfo (3).type, { 0, 0, 1, 0, 0, 0, 0 } },
        { lfo (3).sync, { 0, 0, 1, 0, 0, 0, 0 } },
        { ids::delayTime, { 0, 0, 0.25f, 0, 0, 0, 0 } },
        { ids::delayFeedback, { 0, 0, 0.25f, 0, 0, 0, 0 } },
        { lfo (4).onSwitch, { 0, 0, 1, 0, 0, 0, 0 } },
        { lfo (4).rate, { 0, 0, 0.5f, 0, 0, 0, 0 } },
        { lfo (4).sub, { N, N, 0, N, N, N, N } },
        { lfo (4).amount, { 0, 0, 0.5f, 0, 0, 0, 0 } },
        { lfo (4).type, { 0, 0, 1, 0, 0, 0, 0 } },
        { lfo (4).sync, { 0, 0, 1, 0, 0, 0, 0 } },
        { ids::lpCutoff, { 1, 0.5f, 0.75f, 0.5f, 1, 1, 0.75f } },
        { ids::lpResonance, { 0, 0.25f, 0.5f, 0.3f, 0.2f, N, 0.25f } },
        { lfo (5).onSwitch, { 0, 0, 1, 0, 0, 0, 1 } },
        { lfo (5).rate, { 0, 0, 0.02f, 0, 0, 0, 0 } },
        { lfo (5).sub, { N, N, 0.5f, N, N, N, 0.25f } },
        { lfo (5).amount, { 0, 0, 0.5f, 0, 0, 0, 1 } },
        { lfo (5).type, { 0, 0, 0, 0, 0, 0, 0.5f } },
        { lfo (5).sync, { 0, 0, 0, 0, 0, 0, 1 } },
        { lfo (5).reset, { N, N, N, N, N, N, P } },
        { ids::fxAmount, { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1, 1 } },
        { ids::stereoWidth, { 0.5f, 0.5f, 0.5f, 0, 0.75f, 1, 1 } },
        { ids::outputVolume, { 1, 1, 1, 1, 1, 1, 1 } },
    };

    // Linear search over all parameters for each row; parameters that are not RangedAudioParameter
    // never match, and an unknown ID gives nullptr.
    juce::RangedAudioParameter* findParameter (juce::AudioProcessor& processor, const char* id)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->getParameterID() == id)
                return ranged;

        return nullptr;
    }

    // setValue first, then the notifying call with the same value, so the parameter
    // holds the value before any listener or the host hears of it.
    void write (juce::RangedAudioParameter& parameter, float normalised)
    {
        parameter.setValue (normalised);
        parameter.setValueNotifyingHost (normalised);
    }
} // namespace

const std::array<const char*, FactoryPresets::count>& FactoryPresets::names()
{
    // Built once on the first call; this order is the column order of the table.
    static const std::array<const char*, count> list { { "Default", "Warm", "Warp", "Break", "Destroy", "Thrash", "Beat" } };
    return list;
}

int FactoryPresets::indexOf (const juce::String& name)
{
    // Case-insensitive: "warm" and "WARM" both give 1, and an unknown name gives -1.
    for (int i = 0; i < count; ++i)
        if (name.equalsIgnoreCase (names()[(size_t) i]))
            return i;

    return -1;
}

void FactoryPresets::apply (int index, juce::AudioProcessor& processor)
{
    // An out-of-range index, such as the -1 from indexOf, applies nothing.
    if (index < 0 || index >= count)
        return;

    for (const auto& row : table)
    {
        // Example for Beat, index 6: lfo(1).rate is none and keeps its value, lfo(1).sub is
        // written 0.25, and lfo(1).reset is a pulse.
        const float value = row.values[(size_t) index];
        // The markers are exact constants that no real value in 0..1 can equal, so comparing with
        // == finds them.
        if (value == none)
            continue;

        auto* parameter = findParameter (processor, row.id);
        // The assertion flags in debug builds a table ID the processor lacks; release builds just
        // skip the row.
        jassert (parameter != nullptr);
        if (parameter == nullptr)
            continue;

        // Writing 1 and then 0 leaves the parameter at 0 but makes it change twice, with each
        // change reaching listeners and the host.
        if (value == pulse)
        {
            write (*parameter, 1.0f);
            write (*parameter, 0.0f);
        }
        else
        {
            write (*parameter, value);
        }
    }
}

} // namespace vornix
