#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace vornix
{

// How the audio path interprets a parameter's raw value.
enum class ReadingRule
{
    continuous,      // used as is, in the units of the table
    onSwitch,        // on exactly at 1.0, every other value off
    step,            // interval 1, truncated toward zero where read
    truncatedChoice  // truncated toward zero to pick a waveform or factor
};

struct ParameterSpec
{
    const char* id;
    const char* name;
    float minimum;
    float maximum;
    float interval;
    float skew;
    float defaultValue;
    ReadingRule rule;
};

// One field per parameter of an LFO group (its ID, its bound value, ...).
template <typename T>
struct LfoFields
{
    T amount;
    T rate;
    T sub;
    T onSwitch;
    T sync;
    T type;
    T reset;
};

// The IDs of one LFO group, derived from its index: LFO k's are "lfo<k>" followed by
// "_amount", "", "_sub", "_switch", "_sync", "_type" and "_reset". Hosts, presets
// and the editor address them by these strings.
using LfoParameterIds = LfoFields<const char*>;

// The IDs of every parameter outside the LFO groups; the table's rows use these names.
namespace ids
{
    inline constexpr const char* hpCutoff = "hp_parameter";
    inline constexpr const char* hpResonance = "hp_resonance_parameter";
    inline constexpr const char* hpMix = "local_mix0";
    inline constexpr const char* driveOn = "drive_on_parameter";
    inline constexpr const char* driveAmount = "drive_parameter";
    inline constexpr const char* crossfade = "crossfade_parameter";
    inline constexpr const char* driveMix = "local_mix1";
    inline constexpr const char* latch = "latch_parameter";
    inline constexpr const char* vornixOn = "vornix_on_parameter";
    inline constexpr const char* vornixAmount = "vornix_parameter";
    inline constexpr const char* vornixMix = "local_mix2";
    inline constexpr const char* crushOn = "crush_on_parameter";
    inline constexpr const char* crushAmount = "bit_depth_parameter";
    inline constexpr const char* crushMix = "local_mix3";
    inline constexpr const char* delayOn = "delay_on_parameter";
    inline constexpr const char* delayTime = "delay_time";
    inline constexpr const char* tapeWarble = "tape_warble";
    inline constexpr const char* delayFeedback = "delay_feedback";
    inline constexpr const char* delayMix = "local_mix4";
    inline constexpr const char* lpCutoff = "filter_cutoff_parameter";
    inline constexpr const char* lpResonance = "filter_resonance_parameter";
    inline constexpr const char* lpOn = "low_pass_on_parameter";
    inline constexpr const char* lpMix = "local_mix5";
    inline constexpr const char* envelopeFollower = "envelope_follower_parameter";
    inline constexpr const char* fxAmount = "mix_parameter";
    inline constexpr const char* outputVolume = "output_volume_parameter";
    inline constexpr const char* stereoWidth = "stereo_width_parameter";
    inline constexpr const char* oversampling = "oversampling_parameter";
} // namespace ids

inline constexpr int numParameters = 77;
inline constexpr int numLfos = 7;

// The published parameter set: one row per parameter, in the order hosts index them.
class ParameterTable
{
public:
    static const std::array<ParameterSpec, numParameters>& rows();
    static const std::array<LfoParameterIds, numLfos>& lfoIds();

    // nullptr when no parameter has this ID.
    static const ParameterSpec* find (juce::StringRef id);

    // The row of this ID in rows(), or -1 when no parameter has it. An ID given by
    // its name in ids:: or lfoIds() is found by its address before any text is
    // compared, so the audio thread's per-block lookups cost a few comparisons.
    static int indexOf (const char* id) noexcept;

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    // Switches are on only at exactly 1.0, so 0.5 or 0.99 from a host read as off.
    static bool readsOn (float raw) noexcept { return raw == 1.0f; }

    // Truncation toward zero, safe for the non-finite values a host might send.
    static int truncated (float raw) noexcept;
};

} // namespace vornix
