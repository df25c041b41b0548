#include "dsp/OutputGain.h"

#include "dsp/StageHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vornix::test;

// A gain change glides over 0.125 s (6000 frames at 48 kHz): frame n uses step n + 1,
// the same value on channels 0 and 1. A third channel is not the gain's business.
TEST (OutputGain, GlidesToSilenceInAnEighthOfASecond)
{
    for (const auto numChannels : { 1, 2, 3 })
    {
        SCOPED_TRACE (numChannels);
        vornix::OutputGain gain;
        gain.prepare ({ 48000.0, 512, static_cast<juce::uint32> (numChannels) });
        gain.setGain (1.0f);
        gain.reset();
        gain.setGain (0.0f);

        juce::AudioBuffer<float> buffer (numChannels, 6100);
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, 0.8f);

        run (gain, buffer);

        for (const auto n : { 0, 1, 2999, 5998, 5999, 6099 })
        {
            const auto step = std::min (n + 1, 6000);
            const auto expected = 0.8 * (1.0 - step / 6000.0);

            // Tight at the start, looser later for the float sum of the steps.
            for (int ch = 0; ch < std::min (numChannels, 2); ++ch)
                EXPECT_NEAR (buffer.getSample (ch, n), expected, 1.0e-7 + 2.0e-8 * step) << "frame " << n << " channel " << ch;
        }

        if (numChannels == 3)
        {
            EXPECT_EQ (buffer.getSample (2, 6099), 0.8f);
        }

        EXPECT_EQ (buffer.getSample (0, 6099), 0.0f);
    }
}
