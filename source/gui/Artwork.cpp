/*
 * Loads the editor's embedded PNGs through JUCE's image cache, picking the lit or unlit drawing
 * where a picture has both. It also maps any of them to its doubled drawing for dense screens, by
 * matching the shared pixel data against each normal resource.
 */
#include "gui/Artwork.h"

#include "VornixBinaryData.h"

namespace vornix::artwork
{

namespace
{
    juce::Image fromMemory (const char* data, int size)
    {
        // Repeated calls for the same resource are answered from the cache, and forPhysicalScale
        // relies on this to compare pixel data by identity.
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

juce::Image forPhysicalScale (const juce::Image& picture, float physicalScale)
{
    // At a scale of 1 or below, and for invalid images, no search is made.
    if (physicalScale <= 1.0f || ! picture.isValid())
        return picture;

    struct Pair
    {
        const char* normal;
        int normalSize;
        const char* doubled;
        int doubledSize;
    };

// From one resource name, this builds the normal PNG and its _2x counterpart, each with its size.
#define VORNIX_PAIR(name) { VornixBinaryData::name##_png, VornixBinaryData::name##_pngSize, \
                            VornixBinaryData::name##_2x_png, VornixBinaryData::name##_2x_pngSize }
    // Static, so the table is built on the first call only. It covers 14 pictures: every lit and
    // unlit one returned above.
    static const Pair pairs[] = {
        VORNIX_PAIR (logo), VORNIX_PAIR (link), VORNIX_PAIR (load), VORNIX_PAIR (save),
        VORNIX_PAIR (sine_lit), VORNIX_PAIR (sine_unlit), VORNIX_PAIR (square_lit), VORNIX_PAIR (square_unlit),
        VORNIX_PAIR (saw_lit), VORNIX_PAIR (saw_unlit), VORNIX_PAIR (note_lit), VORNIX_PAIR (note_unlit),
        VORNIX_PAIR (envelope_lit), VORNIX_PAIR (envelope_unlit),
    };
#undef VORNIX_PAIR

    // The cache hands every button the same pixel data, so identity finds the pair.
    for (const auto& pair : pairs)
        if (fromMemory (pair.normal, pair.normalSize).getPixelData() == picture.getPixelData())
            return fromMemory (pair.doubled, pair.doubledSize);

    // With no match, an image from elsewhere, or one that is already doubled, comes back as given.
    return picture;
}

} // namespace vornix::artwork
