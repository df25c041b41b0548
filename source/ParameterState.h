#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace vornix
{

// The parameter tree as it arrives from outside (a host's state chunk, a preset
// file), made safe to hand to the parameters: a value that is not a finite number
// ("nan", "inf", "1e999") is dropped, so that parameter returns to its default
// instead of reaching the host and the audio path as NaN or infinity.
class ParameterState
{
public:
    // An invalid tree when the element's tag is not `type`.
    static juce::ValueTree fromXml (const juce::XmlElement& xml, const juce::Identifier& type);
};

} // namespace vornix
