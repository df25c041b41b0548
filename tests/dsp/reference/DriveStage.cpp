#include "dsp/reference/DriveStage.h"

#include "dsp/StageHelpers.h"

#include <cmath>

namespace vornix::reference
{

namespace
{
    inline float driveGain (float driveAmount) noexcept
    {
        return 1.0f + driveAmount * 49.0f / 100.0f;
    }
}

void DriveStage::prepare (const juce::dsp::ProcessSpec& setup)
{
    sampleRate = setup.sampleRate;

    drive.setTargetValue (1.0f);
    reset();

    // Mix and on-gain keep a ramp of zero steps, so they jump to new targets.
    localMix.setTargetValue (1.0f);
    onGain.setTargetValue (1.0f);
}

void DriveStage::reset()
{
    stage::resetRamps (sampleRate, stage::rampSeconds, drive, crossfade);
}

void DriveStage::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (stage::skipWhenBypassed (context, drive))
        return;

    auto& block = context.getOutputBlock();
    const auto numSamples = static_cast<int> (block.getNumSamples());
    const auto numChannels = block.getNumChannels();

    if (numChannels == 0)
        return;

    // The hard branch takes the first step of drive and crossfade, the soft branch
    // the second, so one channel sample advances both ramps by two steps.
    auto shape = [this] (float x, auto softClip)
    {
        const auto hardWeight = crossfade.getNextValue();
        const auto hard = juce::jlimit (-1.0f, 1.0f, driveGain (drive.getNextValue()) * x);

        const auto softWeight = 1.0f - crossfade.getNextValue();
        const auto soft = softClip (driveGain (drive.getNextValue()) * x);

        const auto shaped = soft * softWeight + hardWeight * hard;
        const auto mix = localMix.getNextValue();
        return (mix * shaped + (1.0f - mix) * x) * onGain.getNextValue();
    };

    if (numChannels == 2)
    {
        auto* left = block.getChannelPointer (0);
        auto* right = block.getChannelPointer (1);
        auto exactTanh = [] (float v) { return std::tanh (v); };

        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = shape (left[i], exactTanh);
            right[i] = shape (right[i], exactTanh);
        }
    }
    else
    {
        // The mono path uses the rational approximant without range limiting, so
        // loud inputs overshoot ±1; further channels pass unchanged.
        auto* samples = block.getChannelPointer (0);
        auto approxTanh = [] (float v) { return juce::dsp::FastMathApproximations::tanh (v); };

        for (int i = 0; i < numSamples; ++i)
            samples[i] = shape (samples[i], approxTanh);
    }
}

} // namespace vornix::reference
