/*
 * Polls the latency function every `intervalMs` on the message thread, and sets the processor's
 * latency only when it differs.
 */
#include "LatencyPublisher.h"

LatencyPublisher::LatencyPublisher (juce::AudioProcessor& processorToTell, std::function<int()> latencyToReport)
    : processor (processorToTell), latency (std::move (latencyToReport))
{
    startTimer (intervalMs);
}

LatencyPublisher::~LatencyPublisher()
{
    stopTimer();
}

void LatencyPublisher::timerCallback()
{
    const int wanted = latency();
    if (wanted != processor.getLatencySamples())
        processor.setLatencySamples (wanted);
}
