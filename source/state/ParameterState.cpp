#include "state/ParameterState.h"

#include <cmath>

namespace vornix
{

juce::ValueTree ParameterState::capture (juce::AudioProcessorValueTreeState& parameters)
{
    auto state = parameters.copyState();

    for (auto child : state)
        if (auto* value = parameters.getRawParameterValue (child.getProperty ("id").toString()); value != nullptr && ! child.hasProperty ("value"))
            child.setProperty ("value", (double) value->load (std::memory_order_relaxed), nullptr);

    return state;
}

juce::ValueTree ParameterState::fromXml (const juce::XmlElement& xml, const juce::Identifier& type)
{
    if (! xml.hasTagName (type.toString()))
        return {};

    auto tree = juce::ValueTree::fromXml (xml);
    static const juce::Identifier value ("value");

    for (auto child : tree)
        if (child.hasProperty (value) && ! std::isfinite ((double) child.getProperty (value)))
            child.removeProperty (value, nullptr);

    return tree;
}

} // namespace vornix
