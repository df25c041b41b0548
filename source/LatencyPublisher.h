#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <utility>

/** Tells the host the processor's latency from the message thread, where hosts
    expect to hear of it: a timer compares what the processor should report with
    what it reports, and sets it on a change. */
class LatencyPublisher : private juce::Timer
{
public:
    static constexpr int intervalMs = 50;

    LatencyPublisher (juce::AudioProcessor& processorToTell, std::function<int()> latencyToReport);
    ~LatencyPublisher() override;

private:
    void timerCallback() override;

    juce::AudioProcessor& processor;
    std::function<int()> latency;
};
