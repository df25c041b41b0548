// The scope and the spectrum draw a frame only when what they show changes, and
// never more than thirty a second however fast they are polled. Time here is
// simulated: the test polls the views itself, between blocks it processes.
#include "EditorFixture.h"
#include "gui/SpectralView.h"
#include "gui/TimeView.h"

using namespace vornix::test;

namespace
{
struct ViewRow
{
    const char* name;
    // Frames drawn over one second of a steady tone: the scope's rings change
    // every block, the spectrum's points every 2048 samples (23 a second).
    int fewestFramesPerSecond;
};

const ViewRow views[] = {
    { "time_view", 27 },
    { "spectral_view", 20 },
};

class PolledViews : public EditorFixture
{
protected:
    PolledView& view (const ViewRow& row) { return get<PolledView> (row.name); }

    void processTone (int numSamples)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        // 997 Hz: a tone whose period shares no factor with the scope's point
        // spacing, so the rings do change at every block.
        fillSine (buffer, 997.0, 48000.0, 0.5f, samplesDone);
        samplesDone += numSamples;
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    void processNoise (int numSamples, float level)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, level * (2.0f * random.nextFloat() - 1.0f));
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    juce::int64 samplesDone = 0;
    juce::Random random { 14 };
};
} // namespace

TEST_F (PolledViews, AskForARepaintOnlyWhenTheirContentChanged)
{
    for (const auto& row : views)
    {
        SCOPED_TRACE (row.name);
        openEditor();
        auto& polled = view (row);
        double now = 1.0e6;

        // A second of silence, polled as it plays, settles the picture (rings,
        // spectrum and the envelope's brightness); more silence brings whole
        // spectrum frames, yet nothing the view shows is new.
        for (int chunk = 0; chunk < 12; ++chunk)
        {
            processSilence (4096);
            polled.refresh (now += 100.0);
        }
        processSilence (4096);
        EXPECT_FALSE (polled.refresh (now += 100.0));

        // Noise 120 dB down moves every sample, but no pixel would show it.
        processNoise (4096, 1.0e-6f);
        EXPECT_FALSE (polled.refresh (now += 100.0));

        processTone (4096);
        EXPECT_TRUE (polled.refresh (now += 100.0));
        // No new audio: the frame just drawn is still the picture.
        EXPECT_FALSE (polled.refresh (now += 100.0));
        EXPECT_FALSE (polled.refresh (now += 100.0));

        processTone (4096);
        EXPECT_TRUE (polled.refresh (now += 100.0));
    }
}

TEST_F (PolledViews, DrawAtMostThirtyFramesASecondWhileAudioPlays)
{
    for (const auto& row : views)
    {
        SCOPED_TRACE (row.name);
        openEditor();
        auto& polled = view (row);

        // One second of a 48 kHz device in blocks of 512, the view polled every
        // millisecond: far more often than its content changes or may be drawn.
        const double start = 1.0e6;
        int frames = 0;
        juce::int64 blocks = 0;
        for (int ms = 0; ms < 1000; ++ms)
        {
            for (; (double) blocks * 512.0 / 48.0 <= (double) ms; ++blocks)
                processTone (512);
            if (polled.refresh (start + ms))
                ++frames;
        }

        EXPECT_LE (frames, 30);
        EXPECT_GE (frames, row.fewestFramesPerSecond);
    }
}
