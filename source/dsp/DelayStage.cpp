#include "dsp/DelayStage.h"

#include "dsp/StageHelpers.h"

#include <algorithm>
#include <cmath>

namespace vornix
{

namespace
{
    // Third-order Lagrange through (-1, p0), (0, p1), (1, p2), (2, p3), at f in [0, 1).
    inline float lagrange (float p0, float p1, float p2, float p3, float f) noexcept
    {
        const auto d21 = p2 - p1;
        return p1 + f * (d21 - (1.0f - f) * (1.0f / 6.0f) * ((p3 - p0 - 3.0f * d21) * f + (2.0f * p0 + p3 - 3.0f * p1)));
    }
}

DelayStage::Line DelayStage::allocateLine() noexcept
{
    // calloc hands out zero pages that cost nothing until written, unlike a
    // value-initialised new[] that writes every sample.
    return Line (static_cast<float*> (std::calloc (static_cast<size_t> (capacity), sizeof (float))));
}

void DelayStage::allocateLines() noexcept
{
    if (hasLines())
        return;

    bufferLeft = allocateLine();
    bufferRight = allocateLine();

    // One line without the other is of no use: give it back to the system.
    if (! hasLines())
    {
        bufferLeft.reset();
        bufferRight.reset();
    }
}

void DelayStage::prepare (const juce::dsp::ProcessSpec& setup)
{
    const auto rate = setup.sampleRate;

    allocateLines();

    delaySamples = static_cast<double> (delayTime.getNextValue()) * rate;

    // 32 s at the base rate, limited to the allocation: rates above 1,536,000 Hz
    // get a shorter line instead of running past its end. Without lines, length 0
    // makes process() pass the audio through.
    length = rate > 0.0 && hasLines() ? static_cast<int> (juce::jlimit (1.0, static_cast<double> (capacity), 32.0 * rate)) : 0;

    readLeft = 0.0;
    writeLeft = 0;
    readRight = 0.0;
    writeRight = 0;

    sampleRate = rate;
    rampLengthSeconds = stage::rampSeconds;
    reset();

    delayTime.setTargetValue (0.5f);
    feedback.setTargetValue (0.3f);
    localMix.setTargetValue (0.5f);
    onGain = 1.0f;

    commitUsedLength();
}

void DelayStage::commitUsedLength() noexcept
{
    // Write every page of the used part once, with its own value, so that the audio
    // thread never takes a page fault. Volatile keeps the compiler from dropping
    // the self-assignment.
    constexpr int floatsPerPage = 4096 / static_cast<int> (sizeof (float));

    if (length <= 0)
        return;

    for (auto* line : { bufferLeft.get(), bufferRight.get() })
    {
        volatile float* samples = line;

        for (int i = 0; i < length; i += floatsPerPage)
            samples[i] = samples[i];

        samples[length - 1] = samples[length - 1];
    }
}

void DelayStage::reset()
{
    stage::resetRamps (sampleRate, rampLengthSeconds, delayTime, feedback, localMix);
}

void DelayStage::setDelayTime (float secondsTimesFactor) noexcept
{
    // A non-finite time cannot be wrapped into the line.
    if (std::isfinite (secondsTimesFactor))
        delayTime.setTargetValue (secondsTimesFactor);
}

void DelayStage::setRampLength (double seconds) noexcept
{
    if (! std::isfinite (seconds) || seconds < 0.0)
        return;

    rampLengthSeconds = seconds;
    reset();
}

void DelayStage::setFeedback (float newFeedback) noexcept
{
    if (std::isfinite (newFeedback))
        feedback.setTargetValue (newFeedback);
}

double DelayStage::wrapDelay (double samples) const noexcept
{
    // fmod instead of repeated subtraction: a huge value would take practically
    // forever to wrap. A delay of exactly the length is kept, not wrapped to 0.
    const auto lineLength = static_cast<double> (length);

    if (! std::isfinite (samples))
        return 0.0;

    if (samples > lineLength)
    {
        samples = std::fmod (samples, lineLength);
        return samples == 0.0 ? lineLength : samples;
    }

    if (samples < 0.0)
    {
        samples = std::fmod (samples, lineLength);
        return samples < 0.0 ? samples + lineLength : samples;
    }

    return samples;
}

inline float DelayStage::writeAndRead (float* line, int& writePosition, double& readPosition, float input) noexcept
{
    // Keep non-finite values out of the line, where feedback would keep them forever.
    line[writePosition] = std::isfinite (input) ? input : 0.0f;

    if (++writePosition >= length)
        writePosition -= length;

    readPosition = writePosition - delaySamples;

    if (readPosition < 0.0)
        readPosition += length;

    // Rounding of a tiny negative position can land exactly on the length.
    if (readPosition >= length)
        readPosition -= length;

    const auto i0 = static_cast<int> (readPosition);
    const auto f = static_cast<float> (readPosition - i0);

    auto i1 = i0 + 1;
    if (i1 >= length) i1 -= length;
    auto i2 = i1 + 1;
    if (i2 >= length) i2 -= length;
    auto i3 = i2 + 1;
    if (i3 >= length) i3 -= length;

    return lagrange (line[i0], line[i1], line[i2], line[i3], f);
}

void DelayStage::processGliding (float* left, float* right, size_t numSamples) noexcept
{
    // The delay time is read twice per sample or frame (once for the read
    // position, once for the zero test), so a glide takes half its ramp length.
    if (right == nullptr)
    {
        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto x = left[i];
            const auto dryMix = localMix.getNextValue();

            delaySamples = wrapDelay (delayTime.getNextValue() * sampleRate);
            const auto y = writeAndRead (bufferLeft.get(), writeLeft, readLeft, feedbackLeft + x);
            feedbackLeft = feedback.getNextValue() * y;

            if (delayTime.getNextValue() != 0.0f)
            {
                left[i] = localMix.getNextValue() * y * onGain + (1.0f - dryMix) * x;
            }
            else
            {
                // A zero time passes the input at full level and lets the repeats die out.
                feedback.setTargetValue (0.0f);
                left[i] = onGain * x;
            }
        }

        return;
    }

    // Left and right have their own lines but share one delay per frame.
    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto xLeft = left[i];
        const auto xRight = right[i];
        const auto dryMixLeft = localMix.getNextValue();
        const auto dryMixRight = localMix.getNextValue();

        delaySamples = wrapDelay (delayTime.getNextValue() * sampleRate);
        const auto yLeft = writeAndRead (bufferLeft.get(), writeLeft, readLeft, feedbackLeft + xLeft);
        const auto yRight = writeAndRead (bufferRight.get(), writeRight, readRight, feedbackRight + xRight);
        feedbackLeft = feedback.getNextValue() * yLeft;
        feedbackRight = feedback.getNextValue() * yRight;

        if (delayTime.getNextValue() != 0.0f)
        {
            const auto wetLeft = localMix.getNextValue() * yLeft * onGain;
            left[i] = wetLeft + (1.0f - dryMixLeft) * xLeft;
            const auto wetRight = localMix.getNextValue() * yRight * onGain;
            right[i] = wetRight + (1.0f - dryMixRight) * xRight;
        }
        else
        {
            feedback.setTargetValue (0.0f);
            left[i] = onGain * xLeft;
            right[i] = onGain * xRight;
        }
    }
}

template <typename Output>
void DelayStage::runApart (const float* taps, float* written, float* block, size_t count, float fraction, float gain,
                           const Output& output, float& repeat) noexcept
{
    std::array<float, apartChunk> delayed;

    for (size_t start = 0; start < count; start += apartChunk)
    {
        const auto n = std::min (apartChunk, count - start);
        const auto* __restrict from = taps + start;
        auto* __restrict to = written + start;
        auto* __restrict samples = block + start;
        auto* __restrict y = delayed.data();

        for (size_t k = 0; k < n; ++k)
            y[k] = lagrange (from[k], from[k + 1], from[k + 2], from[k + 3], fraction);

        // Each input takes the repeat of the sample before it.
        const auto first = repeat + samples[0];
        to[0] = std::isfinite (first) ? first : 0.0f;

        for (size_t k = 1; k < n; ++k)
        {
            const auto input = gain * y[k - 1] + samples[k];
            to[k] = std::isfinite (input) ? input : 0.0f;
        }

        for (size_t k = 0; k < n; ++k)
            samples[k] = output (samples[k], y[k]);

        repeat = gain * y[n - 1];
    }
}

void DelayStage::processSteady (float* line, int& writePosition, double& readPosition, float& feedbackState,
                                float* samples, size_t numSamples) noexcept
{
    const auto gain = feedback.getTargetValue();
    const auto mix = localMix.getTargetValue();
    const auto wetGain = onGain;

    auto output = [mix, wetGain] (float x, float y) noexcept { return mix * y * wetGain + (1.0f - mix) * x; };

    for (size_t i = 0; i < numSamples;)
    {
        // One sample the general way takes any wrap of the positions and fixes the
        // read point for the run that follows.
        const auto first = samples[i];
        const auto firstOut = writeAndRead (line, writePosition, readPosition, feedbackState + first);
        feedbackState = gain * firstOut;
        samples[i++] = output (first, firstOut);

        // With the delay constant the read point keeps its fraction and moves one
        // sample per sample, so the run goes straight through the line until a
        // write or read position would wrap.
        const auto read = static_cast<int> (readPosition);
        const auto fraction = static_cast<float> (readPosition - read);
        const auto run = static_cast<size_t> (juce::jmax (0, juce::jmin (length - 1 - writePosition, length - 4 - read)));
        const auto count = std::min (numSamples - i, run);
        auto* written = line + writePosition;
        const auto* taps = line + read + 1;
        auto* block = samples + i;
        auto repeat = feedbackState;

        // When the run reads nothing it writes (the delay is longer than the run),
        // no sample of it waits on another: the reads and the writes go through in
        // separate loops, which the compiler vectorises.
        const bool apart = read + 4 + static_cast<int> (count) <= writePosition
                           || writePosition + static_cast<int> (count) <= read + 1;

        if (apart)
        {
            runApart (taps, written, block, count, fraction, gain, output, repeat);
        }
        else
        {
            for (size_t k = 0; k < count; ++k)
            {
                const auto x = block[k];
                const auto input = repeat + x;
                written[k] = std::isfinite (input) ? input : 0.0f;
                const auto y = lagrange (taps[k], taps[k + 1], taps[k + 2], taps[k + 3], fraction);
                repeat = gain * y;
                block[k] = output (x, y);
            }
        }

        feedbackState = repeat;

        i += count;
        writePosition += static_cast<int> (count);
        readPosition += static_cast<double> (count);
    }
}

void DelayStage::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (stage::skipWhenBypassed (context, delayTime, feedback, localMix))
        return;

    auto& block = context.getOutputBlock();
    const auto numSamples = block.getNumSamples();
    const auto numChannels = block.getNumChannels();

    if (length <= 0 || numChannels == 0)
        return;

    // Channels above 1 pass unchanged.
    auto* left = block.getChannelPointer (0);
    auto* right = numChannels > 1 ? block.getChannelPointer (1) : nullptr;

    // A zero time changes the feedback target inside the block, so it glides too.
    if (delayTime.isSmoothing() || feedback.isSmoothing() || localMix.isSmoothing() || delayTime.getTargetValue() == 0.0f)
    {
        processGliding (left, right, numSamples);
        return;
    }

    delaySamples = wrapDelay (delayTime.getTargetValue() * sampleRate);
    processSteady (bufferLeft.get(), writeLeft, readLeft, feedbackLeft, left, numSamples);

    if (right != nullptr)
        processSteady (bufferRight.get(), writeRight, readRight, feedbackRight, right, numSamples);
}

} // namespace vornix
