#include "gui/Artwork.h"

#include "VornixBinaryData.h"

namespace vornix::artwork
{

namespace
{
    juce::Image fromMemory (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }
} // namespace

juce::Image logo()
{
    return fromMemory (VornixBinaryData::logo_png, VornixBinaryData::logo_pngSize);
}

juce::Image link()
{
    return fromMemory (VornixBinaryData::link_png, VornixBinaryData::link_pngSize);
}

juce::Image loadIcon()
{
    return fromMemory (VornixBinaryData::load_png, VornixBinaryData::load_pngSize);
}

juce::Image saveIcon()
{
    return fromMemory (VornixBinaryData::save_png, VornixBinaryData::save_pngSize);
}

juce::Image sine (bool lit)
{
    return lit ? fromMemory (VornixBinaryData::sine_lit_png, VornixBinaryData::sine_lit_pngSize)
               : fromMemory (VornixBinaryData::sine_unlit_png, VornixBinaryData::sine_unlit_pngSize);
}

juce::Image square (bool lit)
{
    return lit ? fromMemory (VornixBinaryData::square_lit_png, VornixBinaryData::square_lit_pngSize)
               : fromMemory (VornixBinaryData::square_unlit_png, VornixBinaryData::square_unlit_pngSize);
}

juce::Image saw (bool lit)
{
    return lit ? fromMemory (VornixBinaryData::saw_lit_png, VornixBinaryData::saw_lit_pngSize)
               : fromMemory (VornixBinaryData::saw_unlit_png, VornixBinaryData::saw_unlit_pngSize);
}

juce::Image quarterNote (bool lit)
{
    return lit ? fromMemory (VornixBinaryData::note_lit_png, VornixBinaryData::note_lit_pngSize)
               : fromMemory (VornixBinaryData::note_unlit_png, VornixBinaryData::note_unlit_pngSize);
}

juce::Image envelope (bool lit)
{
    return lit ? fromMemory (VornixBinaryData::envelope_lit_png, VornixBinaryData::envelope_lit_pngSize)
               : fromMemory (VornixBinaryData::envelope_unlit_png, VornixBinaryData::envelope_unlit_pngSize);
}

} // namespace vornix::artwork
