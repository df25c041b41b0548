#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <limits>

// What every stage of the chain does the same way: its glide length, how a glide
// length becomes a step count, and what it does with a bypassed block.
namespace vornix::stage
{

// Parameter glides last an eighth of a second, counted at the base rate.
inline constexpr double rampSeconds = 0.125;

// Whole samples of a glide of `seconds` at `sampleRate`; 0 before a rate is known.
inline int rampSteps (double sampleRate, double seconds) noexcept
{
    if (! (sampleRate > 0.0))
        return 0;

    const auto steps = std::floor (sampleRate * seconds);
    return static_cast<int> (juce::jmin (steps, static_cast<double> (std::numeric_limits<int>::max())));
}

// Gives each smoother a glide of `seconds`; each jumps to its target.
template <typename... Smoothers>
void resetRamps (double sampleRate, double seconds, Smoothers&... smoothers) noexcept
{
    const auto steps = rampSteps (sampleRate, seconds);
    (smoothers.reset (steps), ...);
}

// A bypassed block leaves the audio alone and moves the given smoothers on by its
// length. Returns whether the block was bypassed, so process() can return at once.
template <typename... Smoothers>
bool skipWhenBypassed (const juce::dsp::ProcessContextReplacing<float>& context, Smoothers&... smoothers) noexcept
{
    if (! context.isBypassed)
        return false;

    [[maybe_unused]] const auto numSamples = static_cast<int> (context.getOutputBlock().getNumSamples());
    ((void) smoothers.skip (numSamples), ...);
    return true;
}

} // namespace vornix::stage
