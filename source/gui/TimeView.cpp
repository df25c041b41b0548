#include "gui/TimeView.h"

#include "PluginProcessor.h"

#include <cmath>

TimeView::TimeView (QuorAudioPluginProcessor& processorToUse, juce::AudioProcessorValueTreeState& parametersToUse)
    : processor (processorToUse), parameters (parametersToUse)
{
    juce::ignoreUnused (parameters);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    addListener (this);
    startTimer (repaintIntervalMs);
}

TimeView::~TimeView()
{
    removeListener (this);
}

juce::Path TimeView::tracePath (const std::function<float (int)>& point, int numPoints, float width, float height)
{
    const auto y = [height] (float v) { return height * (0.5f - 0.5f * v); };
    const auto finite = [] (float v) { return std::isnan (v) ? 0.0f : v; };

    juce::Path trace;
    trace.startNewSubPath (0.0f, y (finite (point (0))));

    for (int i = 1; i < numPoints; ++i)
        trace.lineTo ((float) i * width / (float) numPoints, y (juce::jlimit (-1.0f, 1.0f, finite (point (i)))));

    return trace;
}

void TimeView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));

    const auto& scope = processor.getScopeCapture();
    const float brightness = processor.envelopeValue.load (std::memory_order_relaxed) + 0.5f;
    const auto colour = juce::Colour::fromHSV (juce::Colour (0xff4169e1).getHue(), 0.7111111f, brightness, 1.0f);

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto trace = tracePath ([&scope, channel] (int i) { return scope.point (channel, i); },
                                      vornix::ScopeCapture::ringSize, (float) getWidth(), (float) getHeight());
        g.setColour (colour);
        g.strokePath (trace, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

void TimeView::sliderValueChanged (juce::Slider*)
{
}

void TimeView::timerCallback()
{
    repaint();
}
