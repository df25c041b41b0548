#pragma once

#include "RenderOptions.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vornix
{

// Runs an audio file through a processor exactly as a host would: a bus layout
// matching the file, one prepare, then blocks of the chosen size, optionally
// under a play head whose transport plays from position 0.
class OfflineRenderer
{
public:
    using Progress = std::function<void (double fraction)>;

    explicit OfflineRenderer (juce::AudioProcessor& processorToUse);

    // Sets a parameter by ID to a raw value in its own units. A value outside the
    // range is clamped and a warning is left in `warning`.
    juce::Result setParameter (const juce::String& id, float value, juce::String& warning);

    // Never overwrites the input; writes a temporary file beside the output and
    // moves it into place only once everything was written.
    juce::Result render (const RenderOptions& options, const Progress& progress = {});

    juce::int64 getRenderedSamples() const noexcept { return renderedSamples; }

    static juce::AudioChannelSet channelSetFor (int numChannels);

private:
    juce::AudioProcessor& processor;
    juce::int64 renderedSamples = 0;
};

} // namespace vornix
