/*
 * Fills the whole divider with a single solid mid-grey colour.
 */
#include "gui/StereoWidthDivider.h"

void StereoWidthDivider::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff555555));
}
