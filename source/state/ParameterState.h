#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vornix
{

// The parameter tree as it goes out to and comes back from outside (a host's
// state chunk, a preset file).
class ParameterState
{
public:
    // Every parameter with its current value. The tree is copied under its lock
    // with the changed values flushed into it; a parameter that has not moved since
    // the tree was replaced has no value there yet and takes it from its atomic.
    static juce::ValueTree capture (juce::AudioProcessorValueTreeState& parameters);

    // A value that is not a finite number ("nan", "inf", "1e999") is dropped, so that
    // parameter returns to its default instead of reaching the host and the audio
    // path as NaN or infinity.
    // An invalid tree when the element's tag is not `type`.
    static juce::ValueTree fromXml (const juce::XmlElement& xml, const juce::Identifier& type);
};

} // namespace vornix
