/*
 * Fills a dark grey panel with a time view on the left and a spectral view on the right, each
 * created, named and given 49 % of the width.
 */
#include "gui/VornixView.h"

VornixView::VornixView (QuorAudioPluginProcessor& processorToUse, juce::AudioProcessorValueTreeState& parametersToUse)
    : processor (processorToUse), parameters (parametersToUse)
{
    timeView = std::make_unique<TimeView> (processor, parameters);
    addAndMakeVisible (*timeView);
    timeView->setName ("time_view");

    spectralView = std::make_unique<SpectralView> (processor, parameters);
    addAndMakeVisible (*spectralView);
    spectralView->setName ("spectral_view");
}

void VornixView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff383838));
}

void VornixView::resized()
{
    // At a width of 858, w is round(420.42) = 420, so the time view spans 6..426 and the spectral
    // view 432..852, leaving a 6-pixel gap between them.
    const int w = juce::roundToInt ((float) getWidth() * 0.49f);
    timeView->setBounds (6, 0, w, getHeight());
    spectralView->setBounds (getWidth() - w - 6, 0, w, getHeight());
}
