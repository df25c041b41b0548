#include "state/ParameterTable.h"

#include <cmath>
#include <cstring>

namespace vornix
{

namespace
{
    constexpr auto C = ReadingRule::continuous;
    constexpr auto S = ReadingRule::onSwitch;
    constexpr auto T = ReadingRule::step;
    constexpr auto X = ReadingRule::truncatedChoice;

    const std::array<ParameterSpec, numParameters> table { {
        { "hp_parameter", "HP Cutoff", 0.0f, 20000.0f, 0.1f, 0.2f, 5.0f, C },
        { "hp_resonance_parameter", "HP Resonance", 0.707f, 4.0f, 0.1f, 1.0f, 0.707f, C },
        { "local_mix0", "HP Mix", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f, C },
        { "lfo0_amount", "LFO Zero Amount", 0.0f, 1.0f, 0.1f, 1.0f, 0.0f, C },
        { "lfo0", "LFO Zero", 0.0f, 20.0f, 0.01f, 0.5f, 0.0f, C },
        { "lfo0_sub", "LFO Zero Sub Sync", 0.0f, 4.0f, 1.0f, 1.0f, 0.0f, T },
        { "lfo0_switch", "LFO Zero", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "lfo0_sync", "LFO Zero Sync", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "lfo0_type", "LFO Zero Waveform Type", 0.0f, 2.0f, 0.0f, 1.0f, 0.0f, X },
        { "lfo0_reset", "LFO Zero Phase Reset", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, T },
        { "drive_on_parameter", "Drive On", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, S },
        { "drive_parameter", "Drive Amount", 0.0f, 100.0f, 0.1f, 0.5f, 0.0f, C },
        { "crossfade_parameter", "Hard/Soft XFade", 0.0f, 1.0f, 0.1f, 1.0f, 0.0f, C },
        { "local_mix1", "Drive Mix", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f, C },
        { "lfo1_amount", "LFO One Amount", 0.0f, 1.0f, 0.1f, 1.0f, 0.0f, C },
        { "lfo1", "LFO One", 0.0f, 20.0f, 0.01f, 0.5f, 0.0f, C },
        { "lfo1_sub", "LFO One Sub Sync", 0.0f, 4.0f, 1.0f, 1.0f, 0.0f, T },
        { "lfo1_switch", "LFO One", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "lfo1_sync", "LFO One Sync", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "lfo1_type", "LFO One Waveform Type", 0.0f, 2.0f, 0.0f, 1.0f, 0.0f, X },
        { "lfo1_reset", "LFO One Phase Reset", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, T },
        { "latch_parameter", "Drive/Vornix Link", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "vornix_on_parameter", "Vornix On", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, S },
        { "vornix_parameter", "Vornix Amount", 0.0f, 100.0f, 0.1f, 0.5f, 0.0f, C },
        { "local_mix2", "Vornix Mix", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f, C },
        { "lfo2_amount", "LFO Two Amount", 0.0f, 1.0f, 0.1f, 1.0f, 0.0f, C },
        { "lfo2", "LFO Two", 0.0f, 20.0f, 0.01f, 0.5f, 0.0f, C },
        { "lfo2_sub", "LFO Two Sub Sync", 0.0f, 4.0f, 1.0f, 1.0f, 0.0f, T },
        { "lfo2_switch", "LFO Two", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "lfo2_sync", "LFO Two Sync", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "lfo2_type", "LFO Two Waveform Type", 0.0f, 2.0f, 0.0f, 1.0f, 0.0f, X },
        { "lfo2_reset", "LFO Two Phase Reset", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, T },
        { "crush_on_parameter", "Crush On", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, S },
        { "bit_depth_parameter", "Crush Amount", 0.0f, 100.0f, 0.01f, 0.5f, 0.0f, C },
        { "local_mix3", "Crush Mix", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f, C },
        { "lfo3_amount", "LFO Three Amount", 0.0f, 1.0f, 0.1f, 1.0f, 0.0f, C },
        { "lfo3", "LFO Three", 0.0f, 20.0f, 0.01f, 0.5f, 0.0f, C },
        { "lfo3_sub", "LFO Three Sub Sync", 0.0f, 4.0f, 1.0f, 1.0f, 0.0f, T },
        { "lfo3_switch", "LFO Three", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "lfo3_sync", "LFO Three Sync", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "lfo3_type", "LFO Three Waveform Type", 0.0f, 2.0f, 0.0f, 1.0f, 0.0f, X },
        { "lfo3_reset", "LFO Three Phase Reset", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, T },
        { "delay_on_parameter", "Delay On", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, S },
        { "delay_time", "Delay Time", 0.0f, 2000.0f, 0.0f, 1.0f, 0.0f, C },
        { "tape_warble", "Tape Warble Speed", 0.1f, 0.5f, 0.0f, 1.0f, 0.1f, C },
        { "delay_feedback", "Delay Feedback", 0.0f, 1.0f, 0.0f, 1.0f, 0.3f, C },
        { "local_mix4", "Delay Mix", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f, C },
        { "lfo4_amount", "LFO Four Amount", 0.0f, 1.0f, 0.1f, 1.0f, 0.0f, C },
        { "lfo4", "LFO Four", 0.0f, 20.0f, 0.01f, 0.5f, 0.0f, C },
        { "lfo4_sub", "LFO Four Sub Sync", 0.0f, 4.0f, 1.0f, 1.0f, 0.0f, T },
        { "lfo4_switch", "LFO Four", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "lfo4_sync", "LFO Four Sync", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "lfo4_type", "LFO Four Waveform Type", 0.0f, 2.0f, 0.0f, 1.0f, 0.0f, X },
        { "lfo4_reset", "LFO Four Phase Reset", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, T },
        { "filter_cutoff_parameter", "LP Cutoff", 0.0f, 20000.0f, 0.1f, 0.2f, 20000.0f, C },
        { "filter_resonance_parameter", "LP Resonance", 0.707f, 4.0f, 0.1f, 1.0f, 0.707f, C },
        { "low_pass_on_parameter", "LP On", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, S },
        { "local_mix5", "LP Mix", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f, C },
        { "lfo5_amount", "LFO Five Amount", 0.0f, 1.0f, 0.1f, 1.0f, 0.0f, C },
        { "lfo5", "LFO Five", 0.0f, 20.0f, 0.01f, 0.5f, 0.0f, C },
        { "lfo5_sub", "LFO Five Sub Sync", 0.0f, 4.0f, 1.0f, 1.0f, 0.0f, T },
        { "lfo5_switch", "LFO Five", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "lfo5_sync", "LFO Five Sync", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "lfo5_type", "LFO Five Waveform Type", 0.0f, 2.0f, 0.0f, 1.0f, 0.0f, X },
        { "lfo5_reset", "LFO Five Phase Reset", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, T },
        { "lfo6_amount", "LFO Six Amount", 0.0f, 1.0f, 0.1f, 1.0f, 0.0f, C },
        { "envelope_follower_parameter", "Envelope Follower", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, T },
        { "mix_parameter", "FX Amount", 0.0f, 100.0f, 0.0f, 1.0f, 50.0f, C },
        { "lfo6", "LFO Six", 0.0f, 20.0f, 0.01f, 0.5f, 0.0f, C },
        { "lfo6_sub", "LFO Six Sub Sync", 0.0f, 4.0f, 1.0f, 1.0f, 0.0f, T },
        { "lfo6_switch", "LFO Six", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "lfo6_sync", "LFO Six Sync", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "lfo6_type", "LFO Six Waveform Type", 0.0f, 2.0f, 0.0f, 1.0f, 0.0f, X },
        { "lfo6_reset", "LFO Six Phase Reset", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, T },
        { "output_volume_parameter", "Output Volume", 0.0f, 1.0f, 0.1f, 1.0f, 1.0f, C },
        { "stereo_width_parameter", "Stereo Spread", 0.0f, 2.0f, 0.0f, 1.0f, 1.0f, C },
        { "oversampling_parameter", "Oversampling Factor", 0.0f, 4.0f, 0.0f, 1.0f, 0.0f, X },
    } };

    const std::array<LfoParameterIds, numLfos> lfoTable { {
        { "lfo0_amount", "lfo0", "lfo0_sub", "lfo0_switch", "lfo0_sync", "lfo0_type", "lfo0_reset" },
        { "lfo1_amount", "lfo1", "lfo1_sub", "lfo1_switch", "lfo1_sync", "lfo1_type", "lfo1_reset" },
        { "lfo2_amount", "lfo2", "lfo2_sub", "lfo2_switch", "lfo2_sync", "lfo2_type", "lfo2_reset" },
        { "lfo3_amount", "lfo3", "lfo3_sub", "lfo3_switch", "lfo3_sync", "lfo3_type", "lfo3_reset" },
        { "lfo4_amount", "lfo4", "lfo4_sub", "lfo4_switch", "lfo4_sync", "lfo4_type", "lfo4_reset" },
        { "lfo5_amount", "lfo5", "lfo5_sub", "lfo5_switch", "lfo5_sync", "lfo5_type", "lfo5_reset" },
        { "lfo6_amount", "lfo6", "lfo6_sub", "lfo6_switch", "lfo6_sync", "lfo6_type", "lfo6_reset" },
    } };
} // namespace

const std::array<ParameterSpec, numParameters>& ParameterTable::rows()
{
    return table;
}

const std::array<LfoParameterIds, numLfos>& ParameterTable::lfoIds()
{
    return lfoTable;
}

const ParameterSpec* ParameterTable::find (juce::StringRef id)
{
    for (auto& row : table)
        if (std::strcmp (row.id, id.text.getAddress()) == 0)
            return &row;

    return nullptr;
}

juce::AudioProcessorValueTreeState::ParameterLayout ParameterTable::createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (auto& row : table)
    {
        juce::NormalisableRange<float> range (row.minimum, row.maximum, row.interval, row.skew, false);

        layout.add (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { row.id, 1 },
            row.name,
            range,
            row.defaultValue,
            juce::AudioProcessorValueTreeStateParameterAttributes()
                .withLabel ({})
                .withAutomatable (true)
                .withMeta (false)
                .withDiscrete (false)
                .withBoolean (false)
                .withCategory (juce::AudioProcessorParameter::genericParameter)));
    }

    return layout;
}

int ParameterTable::truncated (float raw) noexcept
{
    if (! std::isfinite (raw))
        return 0;

    constexpr float limit = 2147483520.0f; // largest float below 2^31
    return static_cast<int> (juce::jlimit (-limit, limit, raw));
}

} // namespace vornix
