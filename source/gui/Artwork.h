#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's embedded pictures, decoded once through the image cache so every
// component (and every open editor) shares them.
namespace vornix::artwork
{

juce::Image logo();
juce::Image link();
juce::Image loadIcon();
juce::Image saveIcon();
juce::Image sine (bool lit);
juce::Image square (bool lit);
juce::Image saw (bool lit);
juce::Image quarterNote (bool lit);
juce::Image envelope (bool lit);

// The picture to draw where one logical pixel covers `physicalScale` pixels: above
// 1 the twice-as-large drawing of the same picture, so a scaled editor stays sharp.
// Pictures that are not the editor's own come back unchanged.
juce::Image forPhysicalScale (const juce::Image& picture, float physicalScale);

// The maker's site, opened by the logo.
inline constexpr const char* makerWebAddress = "https://vornix.kestrune.org";

} // namespace vornix::artwork
