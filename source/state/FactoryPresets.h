#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace vornix
{

// The seven built-in presets. Each is a column of normalised values written
// straight to the parameters, so hosts and attachments hear every change.
class FactoryPresets
{
public:
    static constexpr int count = 7;

    // "Default", "Warm", "Warp", "Break", "Destroy", "Thrash", "Beat": ids 1 to 7 in the preset box.
    static const std::array<const char*, count>& names();

    // 0-based index of the preset with this name (letter case ignored), or -1.
    static int indexOf (const juce::String& name);

    // Writes preset `index` (0-based) in row order; parameters the preset leaves alone
    // are not touched. Message thread; does nothing for an index out of range.
    static void apply (int index, juce::AudioProcessor& processor);
};

} // namespace vornix
