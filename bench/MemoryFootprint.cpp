// Resident memory per added processor instance, the figure that decides how many
// instances a session can hold. Each instance is prepared at 48 kHz, set to the
// longest delay at the highest factor, and renders a long stretch of noise
// before the next one is added; resident size is read from /proc/self/statm.
#include "PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace
{
    double residentMegabytes()
    {
        std::ifstream statm ("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
    }

    void setRaw (QuorAudioPluginProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
} // namespace

int main (int argc, char* argv[])
{
    const int instances = argc > 1 ? juce::jmax (1, atoi (argv[1])) : 8;
    const double renderSeconds = argc > 2 ? juce::jmax (1.0, atof (argv[2])) : 40.0;
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    juce::ScopedJuceInitialiser_GUI juce;
    juce::ScopedNoDenormals noDenormals;
    std::vector<std::unique_ptr<QuorAudioPluginProcessor>> processors;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (7);

    const double start = residentMegabytes();
    std::printf ("instances  resident MB  added MB\n");
    std::printf ("%9d  %11.1f\n", 0, start);
    double previous = start;

    for (int n = 1; n <= instances; ++n)
    {
        auto processor = std::make_unique<QuorAudioPluginProcessor>();
        setRaw (*processor, "delay_time", 2000.0f);
        setRaw (*processor, "delay_feedback", 0.6f);
        setRaw (*processor, "oversampling_parameter", 4.0f);
        processor->prepareToPlay (sampleRate, blockSize);

        const int blocks = (int) (renderSeconds * sampleRate / blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, random.nextFloat() - 0.5f);
            processor->processBlock (buffer, midi);
        }

        processors.push_back (std::move (processor));
        const double now = residentMegabytes();
        std::printf ("%9d  %11.1f  %8.1f\n", n, now, now - previous);
        previous = now;
    }

    std::printf ("mean per instance: %.1f MB (after %.0f s of 16x rendering each)\n",
                 (previous - start) / instances, renderSeconds);
    return 0;
}
