#pragma once

#include "PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <vector>

// One processor for a whole fuzzing run, with a baseline state that has every
// value off its default, so a partial restore would show.
struct ProcessorHarness
{
    juce::ScopedJuceInitialiser_GUI juce;
    QuorAudioPluginProcessor processor;
    juce::MemoryBlock baseline;

    ProcessorHarness()
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (0.37f);
        processor.getStateInformation (baseline);
    }

    void restoreBaseline() { processor.setStateInformation (baseline.getData(), (int) baseline.getSize()); }

    std::vector<float> values()
    {
        std::vector<float> result;
        for (auto* parameter : processor.getParameters())
            result.push_back (parameter->getValue());
        return result;
    }

    // Every parameter a host can read back must be a finite normalised value.
    bool allNormalised()
    {
        for (auto value : values())
            if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
                return false;
        return true;
    }
};
