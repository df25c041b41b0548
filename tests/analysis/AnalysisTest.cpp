/*
 * Checks the analyser and the scope rings alone and through the processor: Spectra tests push 2049
 * samples to complete a frame and read points after processPendingFrame, and ScopeCapture tests
 * set a rate, capture blocks and read points by ring and index.
 */
#include "ProcessorFixture.h"

#include <algorithm>

using namespace vornix::test;

TEST (Spectra, FullScaleSinePeaksAtItsLogFrequencyPoint)
{
    vornix::Spectra<float> analyser;
    analyser.setDisplayGain (0.0f); // 0 dB: points are the plain 0..1 levels

    for (int i = 0; i <= 2048; ++i) // the 2049th sample hands the full frame over
        analyser.pushNextSampleIntoFifo ((float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / 48000.0));

    ASSERT_TRUE (analyser.processPendingFrame());
    // Exactly one frame is pending; processing takes it, so the second call finds none.
    EXPECT_FALSE (analyser.processPendingFrame());

    const auto& points = analyser.getScopeData();
    const auto peak = std::max_element (points.begin(), points.end());
    const auto index = (int) std::distance (points.begin(), peak);
    // The test expects the tone's peak at point 97 of the log scale, two points either side
    // allowed.
    EXPECT_NEAR (index, 97, 2);
    EXPECT_GT (*peak, 0.9f);
    EXPECT_LE (*peak, 1.0f);
    EXPECT_LT (points[300], 0.5f); // far from the tone only window leakage remains
}

TEST (Spectra, SilenceGivesZerosAndDisplayGainScales)
{
    vornix::Spectra<float> silent;
    for (int i = 0; i <= 2048; ++i)
        silent.pushNextSampleIntoFifo (0.0f);
    ASSERT_TRUE (silent.processPendingFrame());
    // Silence must give exactly zero, with no floor added to the levels.
    for (auto point : silent.getScopeData())
        ASSERT_EQ (point, 0.0f);

    // Output volume 1 read as decibels lifts every point by 10^(1/20).
    vornix::Spectra<float> unity, lifted;
    unity.setDisplayGain (0.0f);
    lifted.setDisplayGain (1.0f);
    for (int i = 0; i <= 2048; ++i)
    {
        const auto sample = 0.5f * (float) std::sin (0.05 * i);
        unity.pushNextSampleIntoFifo (sample);
        lifted.pushNextSampleIntoFifo (sample);
    }
    unity.processPendingFrame();
    lifted.processPendingFrame();
    // 10^(1/20) is about 1.122, so the two analysers must differ by this factor alone.
    EXPECT_NEAR (lifted.getScopeData()[50] / unity.getScopeData()[50], std::pow (10.0f, 1.0f / 20.0f), 1.0e-4f);
}

TEST (Spectra, AWaitingFrameDropsNewOnes)
{
    vornix::Spectra<float> analyser;
    analyser.setDisplayGain (0.0f);
    for (int i = 0; i <= 2048; ++i)
        analyser.pushNextSampleIntoFifo (0.0f); // silent frame waits
    for (int i = 0; i < 2048 * 2; ++i)
        analyser.pushNextSampleIntoFifo ((float) std::sin (0.3 * i)); // loud frames are dropped

    ASSERT_TRUE (analyser.processPendingFrame());
    // A zero maximum shows the frame handed over is the silent one, not a loud frame pushed after
    // it.
    EXPECT_EQ (*std::max_element (analyser.getScopeData().begin(), analyser.getScopeData().end()), 0.0f);
}

TEST (ScopeCapture, DecimationFollowsTheSampleRate)
{
    struct Case { double rate; int decimation; };
    // At 8 kHz decimation 1 keeps every sample as a point.
    for (const auto& c : { Case { 48000.0, 9 }, Case { 44100.0, 8 }, Case { 8000.0, 1 }, Case { 384000.0, 75 } })
    {
        vornix::ScopeCapture capture;
        capture.setSampleRate (c.rate);
        EXPECT_EQ (capture.getDecimation(), c.decimation) << c.rate;
    }
}

TEST (ScopeCapture, ProcessorWritesOnlyTheRingsOfItsChannels)
{
    QuorAudioPluginProcessor processor;
    ASSERT_TRUE (prepareLayout (processor, juce::AudioChannelSet::stereo(), 48000.0, 512));
    juce::AudioBuffer<float> stereo (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 20; ++block)
    {
        fillSine (stereo, 200.0, 48000.0, 0.5f, block * 512);
        processor.processBlock (stereo, midi);
    }

    float ringOneBefore[512];
    for (int i = 0; i < 512; ++i)
        ringOneBefore[i] = processor.getScopeCapture().point (1, i);

    // Re-preparing as mono at the same rate keeps decimation 9 and must leave ring 1, filled by
    // the stereo run, untouched.
    ASSERT_TRUE (prepareLayout (processor, juce::AudioChannelSet::mono(), 48000.0, 512));
    EXPECT_EQ (processor.getScopeCapture().getDecimation(), 9);
    juce::AudioBuffer<float> mono (1, 512);
    for (int block = 0; block < 20; ++block)
    {
        fillSine (mono, 300.0, 48000.0, 0.5f, block * 512);
        processor.processBlock (mono, midi);
    }

    // 10240 samples at one point per 9: the write index moved by 1138 points modulo 512.
    float ringZeroPeak = 0.0f;
    for (int i = 0; i < 512; ++i)
    {
        EXPECT_EQ (processor.getScopeCapture().point (1, i), ringOneBefore[i]) << i;
        ringZeroPeak = std::max (ringZeroPeak, std::abs (processor.getScopeCapture().point (0, i)));
    }
    // Ring 0 must hold the mono sine, so the one channel still writes its own ring.
    EXPECT_GT (ringZeroPeak, 0.05f);
}

// Points fall every decimation samples of the stream, however the host cuts it.
TEST (ScopeCapture, PointsKeepTheirSpacingAcrossBlocksOfAnySize)
{
    vornix::ScopeCapture capture;
    capture.setSampleRate (48000.0);
    const int decimation = capture.getDecimation();

    int position = 0;
    for (const int size : { 1, 7, 9, 13, 100, 2, 512, 8, 3 })
    {
        juce::AudioBuffer<float> block (1, size);
        for (int i = 0; i < size; ++i)
            block.setSample (0, i, (float) (position + i));
        capture.capture (block);
        position += size;
    }

    // Here position totals 655, so with decimation 9 there are ceil(655 / 9) = 73 points, at
    // samples 0, 9, ... 648.
    const int points = (position + decimation - 1) / decimation;
    for (int p = 0; p < points; ++p)
        EXPECT_EQ (capture.point (0, p), (float) (p * decimation)) << "point " << p;
    // Point 73 was never written and reads 0, so block boundaries added no extra point.
    EXPECT_EQ (capture.point (0, points), 0.0f);
}
