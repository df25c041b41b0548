#include "gui/Panel.h"

Panel::Panel()
{
    // A placeholder size; every parent sets the real bounds in its resized().
    setSize (188, 400);
}

void Panel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff303030));
}

void Panel::resized()
{
}
