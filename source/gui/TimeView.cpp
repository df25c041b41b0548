#include "gui/TimeView.h"

#include "PluginProcessor.h"

#include <cmath>
#include <cstring>

TimeView::TimeView (QuorAudioPluginProcessor& processorToUse, juce::AudioProcessorValueTreeState& parametersToUse)
    : processor (processorToUse), parameters (parametersToUse)
{
    juce::ignoreUnused (parameters);
    addListener (this);
    showCurrentContent();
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

    const auto colour = juce::Colour::fromHSV (juce::Colour (0xff4169e1).getHue(), 0.7111111f, shown.brightness, 1.0f);

    for (const auto& points : shown.points)
    {
        const auto trace = tracePath ([&points] (int i) { return points[(size_t) i]; },
                                      vornix::ScopeCapture::ringSize, (float) getWidth(), (float) getHeight());
        g.setColour (colour);
        g.strokePath (trace, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

void TimeView::sliderValueChanged (juce::Slider*)
{
}

bool TimeView::readLatest()
{
    // Points are kept in steps of 1/4096 of full scale, far below a pixel at any
    // size, so a fading tail stops redrawing once no pixel would show it; adding
    // zero turns the -0 of a tiny negative value into the +0 the comparison expects.
    const auto& scope = processor.getScopeCapture();
    for (int channel = 0; channel < numTraces; ++channel)
        for (int i = 0; i < vornix::ScopeCapture::ringSize; ++i)
            latest.points[(size_t) channel][(size_t) i] = std::round (scope.point (channel, i) * 4096.0f) / 4096.0f + 0.0f;

    latest.brightness = brightnessFor (processor.envelopeValue.load (std::memory_order_relaxed));

    // Bitwise (the content is floats only), so a NaN compares equal to itself and does not keep the view busy.
    return std::memcmp (&latest, &shown, sizeof (Content)) != 0;
}

void TimeView::showLatest()
{
    shown = latest;
}
