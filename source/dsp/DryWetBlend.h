#pragma once

#include "dsp/LinearRamp.h"

#include <juce_dsp/juce_dsp.h>

namespace vornix
{

/** The global blend of the dry input and the effect chain, done in the oversampled
    domain: the dry share is copied from the upsampled input, so both shares then
    pass the same downsampling filters and stay identical in timing and phase at
    every factor. Equal-power (sine) law; the gains glide over 0.05 s whatever the
    rate. Owns the dry copy, sized at prepare, so processing allocates nothing.
*/
class DryWetBlend
{
public:
    static constexpr double rampSeconds = 0.05;

    void prepare (int numChannels, int maximumSamples);

    /** The rate the blocks arrive at. A change keeps the current gains and their targets. */
    void setSampleRate (double sampleRate) noexcept;

    /** Jumps to the targets. */
    void reset();

    void setWetProportion (float proportion) noexcept;

    void pushDrySamples (const juce::dsp::AudioBlock<float>& block) noexcept;

    /** Mixes the block with the dry copy from `dryStart` on: a block pushed whole
        can be mixed in pieces, each with its own proportion. */
    void mixWetSamples (juce::dsp::AudioBlock<float>& block, size_t dryStart = 0) noexcept;

private:
    juce::AudioBuffer<float> dry;
    LinearRamp dryGain { 1.0f }, wetGain { 0.0f };
    double rate = 0.0;
};

} // namespace vornix
