#include "state/FactoryPresets.h"

#include <cmath>

namespace vornix
{

namespace
{
    // Normalised values are 0..1, so negative markers are free for the two special cells.
    constexpr float none = -1.0f;  // the preset leaves this parameter alone
    constexpr float pulse = -2.0f; // written 1 and then 0: a phase reset

    struct Row
    {
        const char* id;
        std::array<float, FactoryPresets::count> values;
    };

    constexpr float N = none;
    constexpr float P = pulse;

    // Columns: Default, Warm, Warp, Break, Destroy, Thrash, Beat. The row order is the write order.
    const Row table[] = {
        { "drive_on_parameter", { 1, 1, 1, 1, 1, 1, 1 } },
        { "vornix_on_parameter", { 1, 1, 1, 1, 1, 1, 1 } },
        { "crush_on_parameter", { 1, 1, 0, 1, 1, 0, 1 } },
        { "delay_on_parameter", { 1, 1, 1, 0, 1, 1, 1 } },
        { "low_pass_on_parameter", { 1, 1, 1, 1, 1, 1, 1 } },
        { "hp_parameter", { 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f } },
        { "drive_parameter", { 0, 0.3f, 0.25f, 0.5f, 1, 0.35f, 0.25f } },
        { "lfo1_switch", { 0, 1, 1, 1, 1, 1, 1 } },
        { "lfo1", { 0, 0.5f, 0.5f, 0.1f, 0.125f, 0, N } },
        { "lfo1_sub", { N, N, 0.5f, N, N, 1, 0.25f } },
        { "lfo1_amount", { 0, 0.5f, 0.25f, 0.5f, 0.5f, 1, 1 } },
        { "lfo1_type", { 0, 0, 0, 0, 0, 0, 0.5f } },
        { "lfo1_sync", { 0, 0, 1, 0, 0, 1, 1 } },
        { "lfo1_reset", { N, N, N, N, N, N, P } },
        { "crossfade_parameter", { N, N, N, N, 0.4f, N, N } },
        { "latch_parameter", { 0, 0, 0, 0, 1, 0, 0 } },
        { "vornix_parameter", { 0, 0.1f, 0.25f, 0.5f, 1, 0.35f, 0.1f } },
        { "lfo2_switch", { 0, 1, 1, 1, 1, 1, 1 } },
        { "lfo2", { 0, 0.5f, 0.25f, 0.1f, 0.25f, 0, 1 } },
        { "lfo2_sub", { N, N, 0.25f, N, N, 1, 0.25f } },
        { "lfo2_amount", { 0, 0.5f, 0.5f, 0.5f, 0.5f, 1, N } },
        { "lfo2_type", { 0, 1, 0, 0, 0, 1, 0.5f } },
        { "lfo2_sync", { 0, 0, 1, 0, 0, 1, 1 } },
        { "lfo2_reset", { N, N, N, N, N, N, P } },
        { "bit_depth_parameter", { 0, 0, 0, 0.125f, 1, 0, 0 } },
        { "lfo3_switch", { 0, 0, 0, 0, 1, 0, 0 } },
        { "lfo3", { 0, 0, 0.25f, 0, 0.5f, 0, 0 } },
        { "lfo3_sub", { N, N, 0.25f, N, N, N, N } },
        { "lfo3_amount", { 0, 0, 0.25f, 0, 0.5f, 0, 0 } },
        { "lfo3_type", { 0, 0, 1, 0, 0, 0, 0 } },
        { "lfo3_sync", { 0, 0, 1, 0, 0, 0, 0 } },
        { "delay_time", { 0, 0, 0.25f, 0, 0, 0, 0 } },
        { "delay_feedback", { 0, 0, 0.25f, 0, 0, 0, 0 } },
        { "lfo4_switch", { 0, 0, 1, 0, 0, 0, 0 } },
        { "lfo4", { 0, 0, 0.5f, 0, 0, 0, 0 } },
        { "lfo4_sub", { N, N, 0, N, N, N, N } },
        { "lfo4_amount", { 0, 0, 0.5f, 0, 0, 0, 0 } },
        { "lfo4_type", { 0, 0, 1, 0, 0, 0, 0 } },
        { "lfo4_sync", { 0, 0, 1, 0, 0, 0, 0 } },
        { "filter_cutoff_parameter", { 1, 0.5f, 0.75f, 0.5f, 1, 1, 0.75f } },
        { "filter_resonance_parameter", { 0, 0.25f, 0.5f, 0.3f, 0.2f, N, 0.25f } },
        { "lfo5_switch", { 0, 0, 1, 0, 0, 0, 1 } },
        { "lfo5", { 0, 0, 0.02f, 0, 0, 0, 0 } },
        { "lfo5_sub", { N, N, 0.5f, N, N, N, 0.25f } },
        { "lfo5_amount", { 0, 0, 0.5f, 0, 0, 0, 1 } },
        { "lfo5_type", { 0, 0, 0, 0, 0, 0, 0.5f } },
        { "lfo5_sync", { 0, 0, 0, 0, 0, 0, 1 } },
        { "lfo5_reset", { N, N, N, N, N, N, P } },
        { "mix_parameter", { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1, 1 } },
        { "stereo_width_parameter", { 0.5f, 0.5f, 0.5f, 0, 0.75f, 1, 1 } },
        { "output_volume_parameter", { 1, 1, 1, 1, 1, 1, 1 } },
    };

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
    static const std::array<const char*, count> list { { "Default", "Warm", "Warp", "Break", "Destroy", "Thrash", "Beat" } };
    return list;
}

int FactoryPresets::indexOf (const juce::String& name)
{
    for (int i = 0; i < count; ++i)
        if (name.equalsIgnoreCase (names()[(size_t) i]))
            return i;

    return -1;
}

void FactoryPresets::apply (int index, juce::AudioProcessor& processor)
{
    if (index < 0 || index >= count)
        return;

    for (const auto& row : table)
    {
        const float value = row.values[(size_t) index];
        if (value == none)
            continue;

        auto* parameter = findParameter (processor, row.id);
        jassert (parameter != nullptr);
        if (parameter == nullptr)
            continue;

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
