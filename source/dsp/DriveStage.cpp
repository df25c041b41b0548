#include "dsp/DriveStage.h"

#include "dsp/StageHelpers.h"
#include "dsp/VectorMath.h"

#include <algorithm>

namespace vornix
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

    localMix = 1.0f;
    onGain = 1.0f;
}

void DriveStage::reset()
{
    stage::resetRamps (sampleRate, stage::rampSeconds, drive, crossfade);
}

void DriveStage::fillCurves (size_t numChannels, size_t start, size_t count, TargetMoves& driveMoves) noexcept
{
    // The hard branch takes the first step of drive and crossfade, the soft branch
    // the second; stereo frames take the left channel's steps before the right's.
    const auto perFrame = 2 * numChannels;

    crossfade.fill (steps.data(), perFrame * count);
    for (size_t channel = 0; channel < numChannels; ++channel)
        for (size_t i = 0; i < count; ++i)
        {
            curves[channel].hardWeight[i] = steps[i * perFrame + 2 * channel];
            curves[channel].softWeight[i] = 1.0f - steps[i * perFrame + 2 * channel + 1];
        }

    // A move starts its glide at its own frame.
    drive.fill (steps.data(), start, count, perFrame, driveMoves);

    for (size_t channel = 0; channel < numChannels; ++channel)
        for (size_t i = 0; i < count; ++i)
        {
            curves[channel].hardGain[i] = driveGain (steps[i * perFrame + 2 * channel]);
            curves[channel].softGain[i] = driveGain (steps[i * perFrame + 2 * channel + 1]);
        }
}

void DriveStage::process (const juce::dsp::ProcessContextReplacing<float>& context, TargetMoves driveMoves)
{
    if (stage::skipWhenBypassed (context, drive))
    {
        drive.makeRemainingMoves (driveMoves);
        return;
    }

    auto& block = context.getOutputBlock();
    const auto numSamples = block.getNumSamples();
    const auto numChannels = block.getNumChannels();

    if (numChannels == 0)
    {
        drive.makeRemainingMoves (driveMoves);
        return;
    }

    // Stereo uses the exact tanh. Any other layout shapes channel 0 alone with the
    // rational approximant without range limiting, so loud inputs overshoot ±1;
    // further channels pass unchanged.
    const bool stereo = numChannels == 2;
    const size_t shapedChannels = stereo ? 2 : 1;

    // While neither ramp moves, the curves hold the same values for every chunk.
    bool curvesConstant = false;

    for (size_t start = 0; start < numSamples; start += chunkLength)
    {
        const auto count = std::min (chunkLength, numSamples - start);
        const bool moving = driveMoves.dueBefore (start + count);

        if (drive.isSmoothing() || crossfade.isSmoothing() || moving || ! curvesConstant)
        {
            const bool ramping = drive.isSmoothing() || crossfade.isSmoothing() || moving;
            fillCurves (shapedChannels, start, ramping ? count : std::min (chunkLength, numSamples - start), driveMoves);
            curvesConstant = ! ramping;
        }

        for (size_t channel = 0; channel < shapedChannels; ++channel)
        {
            const auto& curve = curves[channel];
            const VectorMath::DriveCurve shape { curve.hardGain.data(), curve.hardWeight.data(),
                                                 curve.softGain.data(), curve.softWeight.data(),
                                                 localMix, onGain, stereo };
            VectorMath::driveInPlace (block.getChannelPointer (channel) + start, shape, count);
        }
    }

    drive.makeRemainingMoves (driveMoves);
}

} // namespace vornix
