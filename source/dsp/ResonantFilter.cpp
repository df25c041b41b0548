#include "dsp/ResonantFilter.h"

#include "dsp/StageHelpers.h"
#include "dsp/StateSpaceKernel.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace vornix
{

void ResonantFilter::prepare (const juce::dsp::ProcessSpec& setup)
{
    sampleRate = setup.sampleRate;
    s1.assign (setup.numChannels, 0.0);
    s2.assign (setup.numChannels, 0.0);
    reset();
    updateCoefficients();
}

void ResonantFilter::reset()
{
    std::fill (s1.begin(), s1.end(), 0.0);
    std::fill (s2.begin(), s2.end(), 0.0);

    if (sampleRate > 0.0)
        resetSmoothers();
}

void ResonantFilter::resetSmoothers()
{
    stage::resetRamps (sampleRate, rampLengthSeconds, cutoffSmoothed, resonanceSmoothed, localMix, onGain);

    // The coefficients land on the targets too, rather than waiting for the first
    // processed sample; a target never set (0) keeps the last usable value.
    if (cutoffSmoothed.getTargetValue() >= 0.1f)
        cutoff = cutoffSmoothed.getTargetValue();
    if (resonanceSmoothed.getTargetValue() > 0.0f)
        resonance = resonanceSmoothed.getTargetValue();
    updateCoefficients();
}

void ResonantFilter::setRampLength (double seconds)
{
    if (! (seconds >= 0.0) || seconds == rampLengthSeconds)
        return;

    rampLengthSeconds = seconds;
    reset();
    updateCoefficients();
}

void ResonantFilter::setHighestCutoff (float hz) noexcept
{
    // The two forms differ by the float form's rounding, which any cutoff above a
    // quarter of the rate magnifies; so the form is chosen for the whole range,
    // never switched as the cutoff moves.
    stateSpaceForm = sampleRate > 0.0 && hz <= 0.25 * sampleRate;
}

void ResonantFilter::setResonance (float q)
{
    if (std::isnan (q))
        q = 0.1f;

    resonanceSmoothed.setTargetValue (q);
    updateCoefficients();
}

void ResonantFilter::setCutoff (float hz)
{
    // NaN fails this comparison too, so it is refused like a cutoff below the floor.
    if (hz >= 0.1f)
        cutoffSmoothed.setTargetValue (hz);

    updateCoefficients();
}

void ResonantFilter::setMix (float mix)
{
    localMix.setTargetValue (mix);
    updateCoefficients();
}

float ResonantFilter::getCutoff()
{
    updateCoefficients();
    return cutoffSmoothed.getNextValue();
}

void ResonantFilter::updateCoefficients()
{
    if (sampleRate <= 0.0)
        return;

    // tan() leaves its first branch at half the sample rate: the filter would turn
    // unstable or blow up there, and the cutoff ranges reach 20 kHz whatever the rate.
    const auto limited = juce::jlimit (0.0, 0.49 * sampleRate, static_cast<double> (cutoff));

    g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * limited / sampleRate));
    R2 = 1.0f / resonance;
    h = 1.0f / (1.0f + R2 * g + g * g);
}

namespace
{
    // The trapezoidal integrators in float, operation by operation. Above a quarter
    // of the sample rate their rounding grows to 1e-4 of full scale and is part of
    // the sound, so a filter whose cutoff may go there keeps exactly this form.
    template <ResonantFilter::FilterType type>
    struct Trapezoid
    {
        using State = float;

        float step (float v, float& state1, float& state2) const noexcept
        {
            const auto yHP = h * (v - (g + R2) * state1 - state2);
            const auto yBP = g * yHP + state1;
            state1 = g * yHP + yBP;
            const auto yLP = g * yBP + state2;
            state2 = g * yBP + yLP;

            if constexpr (type == ResonantFilter::FilterType::highPass)
                return yHP;
            else if constexpr (type == ResonantFilter::FilterType::bandPass)
                return yBP;
            else
                return yLP;
        }

        float g, h, R2;
    };

    // Up to a quarter of the sample rate: the same filter as one linear map of
    // its two integrator states and the input, worked out in double from the float
    // coefficients. Per sample that is a multiply and two adds on each state's
    // path instead of a chain of seven float operations (the recursion's latency
    // bounds its speed), with rounding far below float's.
    struct StateSpace
    {
        using State = double;

        StateSpace (float gFloat, float hFloat, float R2Float, ResonantFilter::FilterType type) noexcept
        {
            const double g = gFloat, h = hFloat, R2 = R2Float;

            // yHP = h (v - (g + R2) s1 - s2), yBP = g yHP + s1, yLP = g yBP + s2,
            // s1' = s1 + 2g yHP, s2' = s2 + 2g yBP.
            const double hp1 = -h * (g + R2), hp2 = -h, hpIn = h;
            const double bp1 = 1.0 + g * hp1, bp2 = g * hp2, bpIn = g * hpIn;
            const double lp1 = g * bp1, lp2 = 1.0 + g * bp2, lpIn = g * bpIn;

            a11 = 1.0 + 2.0 * g * hp1;
            a12 = 2.0 * g * hp2;
            b1 = 2.0 * g * hpIn;
            a21 = 2.0 * g * bp1;
            a22 = 1.0 + 2.0 * g * bp2;
            b2 = 2.0 * g * bpIn;

            switch (type)
            {
                case ResonantFilter::FilterType::highPass: c1 = hp1; c2 = hp2; d = hpIn; break;
                case ResonantFilter::FilterType::bandPass: c1 = bp1; c2 = bp2; d = bpIn; break;
                case ResonantFilter::FilterType::lowPass: c1 = lp1; c2 = lp2; d = lpIn; break;
            }
        }

        // One sample: returns the output and moves the states on.
        float step (float v, double& state1, double& state2) const noexcept
        {
            const double x = v;
            const double y = c1 * state1 + c2 * state2 + d * x;
            const double next1 = a11 * state1 + a12 * state2 + b1 * x;
            const double next2 = a21 * state1 + a22 * state2 + b2 * x;
            state1 = next1;
            state2 = next2;
            return static_cast<float> (y);
        }

        double a11 = 1.0, a12 = 0.0, a21 = 0.0, a22 = 1.0, b1 = 0.0, b2 = 0.0;
        double c1 = 0.0, c2 = 0.0, d = 0.0;
    };

    // A non-finite input would otherwise stay in the integrators for good.
    template <typename State>
    inline void clearIfNonFinite (State& state1, State& state2) noexcept
    {
        if (! std::isfinite (state1) || ! std::isfinite (state2))
        {
            state1 = 0;
            state2 = 0;
        }
    }

    // Where cutoff or resonance ends after `steps` steps of its ramp.
    inline float advance (juce::SmoothedValue<float>& smoother, size_t steps, float current) noexcept
    {
        if (steps == 0)
            return current;

        if (! smoother.isSmoothing())
            return smoother.getTargetValue();

        // Step by step, so the value is the same sum of steps as one read per
        // sample; on a local copy, which stays in registers.
        auto ramp = smoother;
        auto value = current;
        for (size_t i = 0; i < steps; ++i)
            value = ramp.getNextValue();
        smoother = ramp;
        return value;
    }
}

size_t ResonantFilter::beginBlock (const juce::dsp::AudioBlock<float>& block) noexcept
{
    // Channels beyond the prepared count have no integrator state and pass unchanged.
    const auto numChannels = std::min (block.getNumChannels(), s1.size());

    // Cutoff and resonance step once per channel sample; where they end is kept for
    // the next coefficient update and not used for this block.
    const auto steps = block.getNumSamples() * numChannels;
    cutoff = advance (cutoffSmoothed, steps, cutoff);
    resonance = advance (resonanceSmoothed, steps, resonance);
    return numChannels;
}

template <typename Use>
void ResonantFilter::withRecursion (Use&& use) const
{
    if (stateSpaceForm)
    {
        use (StateSpace (g, h, R2, type));
        return;
    }

    switch (type)
    {
        case FilterType::highPass: use (Trapezoid<FilterType::highPass> { g, h, R2 }); break;
        case FilterType::bandPass: use (Trapezoid<FilterType::bandPass> { g, h, R2 }); break;
        case FilterType::lowPass: use (Trapezoid<FilterType::lowPass> { g, h, R2 }); break;
    }
}

void ResonantFilter::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (stage::skipWhenBypassed (context, cutoffSmoothed, resonanceSmoothed, localMix))
        return;

    auto& block = context.getOutputBlock();
    const auto numChannels = beginBlock (block);
    withRecursion ([&] (const auto& filter) { run (block, numChannels, filter); });
}

void ResonantFilter::processCascade (ResonantFilter& first, ResonantFilter& second,
                                     const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto gliding = [] (const ResonantFilter& f) { return f.localMix.isSmoothing() || f.onGain.isSmoothing(); };

    if (context.isBypassed || gliding (first) || gliding (second) || first.s1.size() != second.s1.size())
    {
        first.process (context);
        second.process (context);
        return;
    }

    const auto numChannels = first.beginBlock (block);
    second.beginBlock (block);

    first.withRecursion ([&] (const auto& one)
    {
        second.withRecursion ([&] (const auto& other) { runCascade (first, second, block, numChannels, one, other); });
    });
}

template <typename First, typename Second>
void ResonantFilter::runCascade (ResonantFilter& first, ResonantFilter& second, const juce::dsp::AudioBlock<float>& block,
                                 size_t numChannels, const First& one, const Second& other) noexcept
{
    using FirstState = typename First::State;
    using SecondState = typename Second::State;

    const auto numSamples = block.getNumSamples();
    const auto mix1 = first.localMix.getTargetValue(), gain1 = first.onGain.getTargetValue();
    const auto mix2 = second.localMix.getTargetValue(), gain2 = second.onGain.getTargetValue();

    struct Channel
    {
        float* samples;
        FirstState a1, a2;
        SecondState b1, b2;
    };

    // Both filters on one sample, in the order process() on each would take.
    auto pass = [&] (float x, Channel& c) noexcept
    {
        const auto y = gain1 * ((1.0f - mix1) * x) + one.step (x * mix1, c.a1, c.a2);
        return gain2 * ((1.0f - mix2) * y) + other.step (y * mix2, c.b1, c.b2);
    };

    auto load = [&] (size_t channel) noexcept
    {
        return Channel { block.getChannelPointer (channel),
                         static_cast<FirstState> (first.s1[channel]), static_cast<FirstState> (first.s2[channel]),
                         static_cast<SecondState> (second.s1[channel]), static_cast<SecondState> (second.s2[channel]) };
    };

    auto store = [&] (size_t channel, Channel& c) noexcept
    {
        clearIfNonFinite (c.a1, c.a2);
        clearIfNonFinite (c.b1, c.b2);
        first.s1[channel] = c.a1;
        first.s2[channel] = c.a2;
        second.s1[channel] = c.b1;
        second.s2[channel] = c.b2;
    };

    // Four recursions side by side for a stereo pair, each bound by its latency.
    size_t channel = 0;
    for (; channel + 2 <= numChannels; channel += 2)
    {
        auto left = load (channel);
        auto right = load (channel + 1);

        for (size_t i = 0; i < numSamples; ++i)
        {
            left.samples[i] = pass (left.samples[i], left);
            right.samples[i] = pass (right.samples[i], right);
        }

        store (channel, left);
        store (channel + 1, right);
    }

    for (; channel < numChannels; ++channel)
    {
        auto mono = load (channel);

        for (size_t i = 0; i < numSamples; ++i)
            mono.samples[i] = pass (mono.samples[i], mono);

        store (channel, mono);
    }
}

template <typename Recursion>
void ResonantFilter::run (const juce::dsp::AudioBlock<float>& block, size_t numChannels, const Recursion& filter) noexcept
{
    using State = typename Recursion::State;
    const auto numSamples = block.getNumSamples();

    if (localMix.isSmoothing() || onGain.isSmoothing())
    {
        // While the mix or on-gain glides, channel after channel, each sample
        // reading the mix twice (dry share, then filter input) and the on-gain once.
        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            auto* samples = block.getChannelPointer (channel);
            auto state1 = static_cast<State> (s1[channel]);
            auto state2 = static_cast<State> (s2[channel]);

            for (size_t i = 0; i < numSamples; ++i)
            {
                const auto x = samples[i];
                const auto dry = (1.0f - localMix.getNextValue()) * x;
                const auto v = x * localMix.getNextValue();
                samples[i] = onGain.getNextValue() * dry + filter.step (v, state1, state2);
            }

            clearIfNonFinite (state1, state2);
            s1[channel] = state1;
            s2[channel] = state2;
        }

        return;
    }

    const auto mix = localMix.getTargetValue();
    const auto gain = onGain.getTargetValue();

    // The recursion is bound by its latency, so a stereo pair runs in one loop
    // where the two channels' states move on side by side.
    size_t channel = 0;
    for (; channel + 2 <= numChannels; channel += 2)
    {
        auto* left = block.getChannelPointer (channel);
        auto* right = block.getChannelPointer (channel + 1);
        auto leftState1 = static_cast<State> (s1[channel]), leftState2 = static_cast<State> (s2[channel]);
        auto rightState1 = static_cast<State> (s1[channel + 1]), rightState2 = static_cast<State> (s2[channel + 1]);

        if constexpr (std::is_same_v<Recursion, StateSpace>)
        {
            const StateSpaceKernel::Coefficients k { filter.a11, filter.a12, filter.a21, filter.a22,
                                                     filter.b1, filter.b2, filter.c1, filter.c2, filter.d };
            double states[4] { leftState1, leftState2, rightState1, rightState2 };
            StateSpaceKernel::runPair (left, right, numSamples, k, states, mix, gain);
            leftState1 = states[0];
            leftState2 = states[1];
            rightState1 = states[2];
            rightState2 = states[3];
        }
        else
        {
            for (size_t i = 0; i < numSamples; ++i)
            {
                const auto xLeft = left[i];
                const auto xRight = right[i];
                left[i] = gain * ((1.0f - mix) * xLeft) + filter.step (xLeft * mix, leftState1, leftState2);
                right[i] = gain * ((1.0f - mix) * xRight) + filter.step (xRight * mix, rightState1, rightState2);
            }
        }

        clearIfNonFinite (leftState1, leftState2);
        clearIfNonFinite (rightState1, rightState2);
        s1[channel] = leftState1;
        s2[channel] = leftState2;
        s1[channel + 1] = rightState1;
        s2[channel + 1] = rightState2;
    }

    for (; channel < numChannels; ++channel)
    {
        auto* samples = block.getChannelPointer (channel);
        auto state1 = static_cast<State> (s1[channel]);
        auto state2 = static_cast<State> (s2[channel]);

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            samples[i] = gain * ((1.0f - mix) * x) + filter.step (x * mix, state1, state2);
        }

        clearIfNonFinite (state1, state2);
        s1[channel] = state1;
        s2[channel] = state2;
    }
}

} // namespace vornix
