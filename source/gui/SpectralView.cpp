/*
 * Draws the analyser's scope data as a line of coloured segments, brightened by the processor's
 * envelope. Each poll runs the analyser's pending frame and copies its points and the brightness
 * into the pending content. It compares that content bytewise with the shown copy. Paint draws
 * only from the shown copy.
 */
#include "gui/SpectralView.h"

#include "PluginProcessor.h"

#include <cstring>

SpectralView::SpectralView (QuorAudioPluginProcessor& processorToUse, juce::AudioProcessorValueTreeState& parametersToUse)
    : processor (processorToUse), parameters (parametersToUse)
{
    juce::ignoreUnused (parameters);
    // jmax keeps the range valid while the processor reports no sample rate yet.
    setRange (0.0, juce::jmax (1.0, processor.getSampleRate()));
    addListener (this);
    showCurrentContent();
}

SpectralView::~SpectralView()
{
    removeListener (this);
}

juce::Colour SpectralView::segmentColour (int i, float brightness)
{
    // Red falls and blue rises every two segments while green stays 128: i = 2 gives half 1, red
    // 255, blue 0; i = 0 wraps red to 0 and blue to 255.
    const int half = i / 2;
    const auto red = (juce::uint8) ((256 - half) % 256);
    const auto blue = (juce::uint8) (((half - 1) % 256 + 256) % 256);
    const juce::Colour base (red, (juce::uint8) 128, blue);

    const int high = juce::jmax ((int) red, 128, (int) blue);
    const int low = juce::jmin ((int) red, 128, (int) blue);
    const float saturation = high == 0 ? 0.0f : (float) (high - low) / (float) high;
    const float hue = saturation > 0.0f ? base.getHue() : 0.0f;

    return juce::Colour::fromHSV (hue, saturation, brightness, 1.0f);
}

void SpectralView::paint (juce::Graphics& g)
{
    setRange (0.0, (double) numPoints);

    g.fillAll (juce::Colour (0xff000000));

    const auto& data = shown.points;
    const int w = getWidth();
    const auto h = (float) getHeight();

    for (int i = 1; i < numPoints; ++i)
    {
        g.setColour (segmentColour (i, shown.brightness));
        // Segment i joins point i−1 to point i across the full width; a value of 0 lies on the
        // bottom edge and 1 on the top.
        g.drawLine ((float) (w * (i - 1) / (numPoints - 1)), h - h * data[(size_t) i - 1],
                    (float) (w * i / (numPoints - 1)), h - h * data[(size_t) i]);
    }
}

void SpectralView::sliderValueChanged (juce::Slider*)
{
}

bool SpectralView::readLatest()
{
    // The analyser has no timer of its own; the open view drives it.
    auto& analyser = processor.getAnalyser();
    analyser.processPendingFrame();

    latest.points = analyser.getScopeData();
    latest.brightness = brightnessFor (processor.envelopeValue.load (std::memory_order_relaxed));

    // Bitwise (the content is floats only), so a NaN compares equal to itself and does not keep the view busy.
    return std::memcmp (&latest, &shown, sizeof (Content)) != 0;
}

void SpectralView::showLatest()
{
    shown = latest;
}
