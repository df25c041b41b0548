#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace vornix
{

/** Two-pole state-variable filter in trapezoidal (topology-preserving) form.

    Owns one pair of integrator states per prepared channel and four smoothers
    (cutoff, resonance, local mix, on-gain). The coefficients are computed at the
    base sample rate, and only when updateCoefficients() runs (directly or through
    a setter), from the cutoff and resonance last taken from the smoothers. So
    cutoff and resonance changes reach the audio at block or control-tick rate,
    while the smoothers themselves step per sample.
*/
class ResonantFilter
{
public:
    enum class FilterType
    {
        highPass = 0,
        bandPass = 1,
        lowPass = 2
    };

    ResonantFilter() = default;

    void prepare (const juce::dsp::ProcessSpec& setup);
    void reset();
    void process (const juce::dsp::ProcessContextReplacing<float>& context);

    /** first.process (context), then second.process (context), with the same
        output, but in one pass over the block where it can: the two recursions,
        each bound by its latency, then overlap. */
    static void processCascade (ResonantFilter& first, ResonantFilter& second,
                                const juce::dsp::ProcessContextReplacing<float>& context);

    void setType (FilterType newType) noexcept { type = newType; }

    /** Ramp length of all four smoothers, in seconds at the base rate. */
    void setRampLength (double seconds);

    /** The highest cutoff the filter will be given until the next call. Up to a
        quarter of the sample rate the filter then runs in a faster form whose
        output stays within about 1e-6 of full scale of the plain float form's;
        above it, and until this is called, in the plain float form. */
    void setHighestCutoff (float hz) noexcept;

    void setResonance (float q);
    void setCutoff (float hz);
    void setMix (float mix);
    void setOnGain (float gain) noexcept { onGain.setTargetValue (gain); }

    /** Recomputes the coefficients, then takes one step of the cutoff ramp. */
    float getCutoff();

    void updateCoefficients();

    float getResonanceTarget() const noexcept { return resonanceSmoothed.getTargetValue(); }
    float getCutoffTarget() const noexcept { return cutoffSmoothed.getTargetValue(); }
    float getMixTarget() const noexcept { return localMix.getTargetValue(); }
    float getOnGainTarget() const noexcept { return onGain.getTargetValue(); }

private:
    void resetSmoothers();

    // Steps cutoff and resonance over the block; returns the channels to filter.
    size_t beginBlock (const juce::dsp::AudioBlock<float>& block) noexcept;

    // Calls use (recursion) with the form and coefficients of this block.
    template <typename Use>
    void withRecursion (Use&& use) const;

    template <typename Recursion>
    void run (const juce::dsp::AudioBlock<float>& block, size_t numChannels, const Recursion& filter) noexcept;

    template <typename First, typename Second>
    static void runCascade (ResonantFilter& first, ResonantFilter& second, const juce::dsp::AudioBlock<float>& block,
                            size_t numChannels, const First& one, const Second& other) noexcept;

    juce::SmoothedValue<float> cutoffSmoothed;
    juce::SmoothedValue<float> resonanceSmoothed;
    juce::SmoothedValue<float> localMix;
    juce::SmoothedValue<float> onGain;

    FilterType type = FilterType::highPass;

    float g = 0.0f;
    float h = 1.0f;
    float R2 = 1.41421356f;

    // Integrator states per channel, in double for the state-space form (see process()).
    std::vector<double> s1;
    std::vector<double> s2;

    double sampleRate = 0.0;
    double rampLengthSeconds = 0.0;

    bool stateSpaceForm = false;

    float cutoff = 5.0f;
    float resonance = 0.70710677f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResonantFilter)
};

} // namespace vornix
