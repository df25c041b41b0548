#pragma once

#include <juce_core/juce_core.h>

namespace vornix
{

// What --list-params and --list-presets print: a table for people, or JSON for
// scripts, always the whole text at once so a failure never leaves half a list.
class Listings
{
public:
    // Every parameter in host order: number, ID, name, range, default (and in JSON
    // also the step and the skew).
    static juce::String parameters (bool json);

    // The preset box's list: the built-ins, the installed files, the user's files,
    // each with the id the box gives it (in JSON also its section and file).
    static juce::String presets (bool json);
};

} // namespace vornix
