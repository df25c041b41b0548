/*
 * Checks TailLength's static estimates. A delay's tail is its time multiplied by the number of
 * repeats still at or above 0.001 of the input (60 dB), capped at 60 s. An enabled filter rings
 * for its third field times ln(1000), divided by pi times its second field. The total adds the
 * delay, when it is on, to the ring of each filter in the settings.
 */
#include "dsp/TailLength.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>

using vornix::TailLength;

TEST (TailLength, DelayRepeatsDownToSixtyDecibels)
{
    struct Case { float seconds, feedback; double expected; };
    const Case cases[] = {
        { 0.5f, 0.0f, 0.5 },   // one repeat
        { 0.5f, 0.3f, 3.0 },   // 0.3^5 > 0.001 > 0.3^6: six repeats
        { 0.5f, 0.5f, 5.0 },   // 0.5^9 > 0.001 > 0.5^10: ten repeats
        { 2.0f, 0.9f, 60.0 },  // 66 repeats of 2 s, capped
        { 0.1f, 1.0f, 60.0 },  // never decays
        { 0.1f, 0.999f, 60.0 },
        { 0.0f, 0.9f, 0.0 },   // a zero time passes the input and lets the repeats die
    };

    // Feedback 0.3 keeps 0.3^0 through 0.3^5 above 0.001, so there are six repeats of 0.5 s,
    // giving 3 s.
    for (const auto& c : cases)
        EXPECT_NEAR (TailLength::delaySeconds (c.seconds, c.feedback), c.expected, 1.0e-6) << c.seconds << " s, feedback " << c.feedback;
}

TEST (TailLength, AddsTheRingOfEveryFilterInThePath)
{
    const TailLength::Filter dc { true, 5.0f, 0.707f };
    const double dcRing = 0.707 * std::log (1000.0) / (juce::MathConstants<double>::pi * 5.0);
    EXPECT_NEAR (TailLength::ringSeconds (dc), dcRing, 1.0e-6);
    // A disabled filter adds nothing, whatever its values.
    EXPECT_EQ (TailLength::ringSeconds ({ false, 5.0f, 4.0f }), 0.0);
    // A zero frequency gives a finite ring equal to the 1 Hz value rather than a division by zero.
    EXPECT_NEAR (TailLength::ringSeconds ({ true, 0.0f, 4.0f }), 4.0 * std::log (1000.0) / juce::MathConstants<double>::pi, 1.0e-6);

    const TailLength::Settings settings { true, 0.5f, 0.5f, dc, dc, { true, 200.0f, 4.0f } };
    const double lowPassRing = 4.0 * std::log (1000.0) / (juce::MathConstants<double>::pi * 200.0);
    // Both enabled dc filters count, each adding its own ring on top of the 5 s delay tail.
    EXPECT_NEAR (TailLength::seconds (settings), 5.0 + 2.0 * dcRing + lowPassRing, 1.0e-6);

    auto delayOff = settings;
    delayOff.delayOn = false;
    // Turning the delay off drops only its 5 s; the filter rings still count.
    EXPECT_NEAR (TailLength::seconds (delayOff), 2.0 * dcRing + lowPassRing, 1.0e-6);
}
