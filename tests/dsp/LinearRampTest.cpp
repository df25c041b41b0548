// The bulk fill of a linear ramp against the framework's smoother stepped one value at a time.
#include "dsp/LinearRamp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

struct Leg
{
    float target;
    int fillSize;
    int values;
};

struct Case
{
    const char* name;
    float start;
    int steps;
    std::vector<Leg> legs;
};
} // namespace

TEST (LinearRamp, FillGivesTheSameBitsAndStateAsSteppingOneByOne)
{
    // 1.5 spacings of the binade above 1: every sum is a tie, rounded to even.
    const float spacing = std::ldexp (1.0f, -23);
    const float tieTarget = 1.0f + 1500.0f * spacing;
    // Across the edge at 2 the spacing doubles: a step of 0.75 spacing adds one below
    // it and nothing above, one of 1.25 adds one below and two above.
    const float belowEdge = 2.0f - 301.0f * spacing, aboveEdge = 2.0f + 602.0f * spacing;

    const Case cases[] = {
        { "rising through many binades from zero", 0.0f, 6000, { { 100.0f, 256, 7000 } } },
        { "long and rising", 1.0f, 96000, { { 50.0f, 256, 100000 } } },
        { "falling", 60.0f, 4800, { { 20.0f, 1000, 5000 } } },
        { "crossing zero", -3.0f, 9000, { { 5.0f, 97, 9500 } } },
        { "ties to even", 1.0f + spacing, 1000, { { tieTarget, 64, 1200 } } },
        { "small steps up to a binade edge", belowEdge, 1000, { { belowEdge + 750.0f * spacing, 64, 1100 } } },
        { "small steps down across a binade edge", aboveEdge, 1000, { { aboveEdge - 1250.0f * spacing, 64, 1100 } } },
        { "steps below the spacing", 1000.0f, 48000, { { 1000.001f, 512, 49000 } } },
        { "negative and falling", -0.3f, 3000, { { -40.0f, 3, 3100 } } },
        { "new target in the middle", 2.0f, 5000, { { 90.0f, 128, 2000 }, { 10.0f, 100, 2500 }, { 10.5f, 4096, 6000 } } },
        { "fills of one", 7.0f, 300, { { 8.0f, 1, 400 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        vornix::LinearRamp ramp;
        juce::SmoothedValue<float> reference;

        for (auto* smoother : { static_cast<juce::SmoothedValue<float>*> (&ramp), &reference })
        {
            smoother->reset ((double) c.steps, 1.0);
            smoother->setCurrentAndTargetValue (c.start);
        }

        int mismatches = 0;
        for (const auto& leg : c.legs)
        {
            ramp.setTargetValue (leg.target);
            reference.setTargetValue (leg.target);

            std::vector<float> filled ((size_t) leg.values);
            for (int done = 0; done < leg.values; done += leg.fillSize)
                ramp.fill (filled.data() + done, (size_t) std::min (leg.fillSize, leg.values - done));

            for (int i = 0; i < leg.values; ++i)
                mismatches += sameBits (filled[(size_t) i], reference.getNextValue()) ? 0 : 1;

            EXPECT_TRUE (sameBits (ramp.getCurrentValue(), reference.getCurrentValue()));
            EXPECT_EQ (ramp.isSmoothing(), reference.isSmoothing());
        }

        EXPECT_EQ (mismatches, 0);
    }
}
