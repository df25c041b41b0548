// The look and feel's typefaces, fonts, value texts and drawing, checked on
// single controls painted into images.
#include "gui/Artwork.h"
#include "gui/VornixLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A control drawn by the look and feel alone, on an opaque grey ground.
juce::Image paint (juce::Component& component, VornixLookAndFeel& lookAndFeel)
{
    // The look and feel is cleared again before returning, so the component stops referring to it
    // once the picture is taken, whichever of the two is destroyed first.
    component.setLookAndFeel (&lookAndFeel);
    // The image is cleared on creation and sized to the component's bounds, so callers must set
    // bounds before painting.
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    {
        // The Graphics lives in its own scope so it has finished with the image before the image
        // is returned.
        juce::Graphics g (image);
        // Pixels the look and feel leaves untouched keep exactly this grey, which later tests
        // compare against as "not drawn".
        g.fillAll (juce::Colour (0xff808080));
        component.paintEntireComponent (g, false);
    }
    component.setLookAndFeel (nullptr);
    return image;
}

// The angle is measured clockwise from straight up, as rotary slider angles are. At angle 0 and
// radius 17.325 around (50, 50), the point is (50, 32.675), and toInt truncates it to (50, 32).
juce::Point<int> onCircle (juce::Point<float> centre, float radius, float angle)
{
    // The pixel that contains the point, so a 3-pixel stroke through it covers it fully.
    return (centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * radius).toInt();
}
} // namespace

// Only the bare name "Roboto" maps to the embedded Light face. A font named "Roboto Light", the
// default font and the default sans-serif name all fall through to Jura Regular.
TEST (LookAndFeel, RobotoNamesRobotoLightEverythingElseJura)
{
    VornixLookAndFeel lookAndFeel;

    struct Case
    {
        juce::Font font;
        const char* family;
        const char* style;
    };
    const Case cases[] = {
        { juce::Font ("Roboto", 20.0f, juce::Font::plain), "Roboto", "Light" },
        { juce::Font ("Jura", 16.0f, juce::Font::plain), "Jura", "Regular" },
        { juce::Font (15.0f), "Jura", "Regular" },
        { juce::Font ("Roboto Light", 12.0f, juce::Font::plain), "Jura", "Regular" },
        { juce::Font (juce::Font::getDefaultSansSerifFontName(), 16.0f, juce::Font::plain), "Jura", "Regular" },
    };

    for (const auto& c : cases)
    {
        const auto typeface = lookAndFeel.getTypefaceForFont (c.font);
        // The ASSERT stops this case on a null typeface, because the next two checks dereference
        // it.
        ASSERT_NE (typeface, nullptr) << c.font.getTypefaceName();
        EXPECT_EQ (typeface->getName(), c.family) << c.font.getTypefaceName();
        EXPECT_EQ (typeface->getStyle(), c.style) << c.font.getTypefaceName();
    }
}

TEST (LookAndFeel, LabelsDrawWithTheEmbeddedFaceTheirFontNames)
{
    VornixLookAndFeel lookAndFeel;
    const auto drawn = [&lookAndFeel] (const juce::Font& font)
    {
        juce::Label label ({}, "VORNIX");
        label.setBounds (0, 0, 180, 40);
        label.setFont (font);
        return paint (label, lookAndFeel);
    };
    // Compares every pixel of the two images. This relies on both images coming from drawn(), so
    // they share the 180 by 40 size.
    const auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };

    // The system has its own Roboto faces; a label naming "Roboto" must still get the embedded Light.
    const juce::Font byName ("Roboto", 30.0f, juce::Font::plain);
    // The Font is built straight from the typeface the look and feel picked, and its height is set
    // to match byName, so only the route to the face can differ.
    juce::Font embedded (lookAndFeel.getTypefaceForFont (byName));
    embedded.setHeight (30.0f);
    EXPECT_TRUE (same (drawn (byName), drawn (embedded)));
    // Jura at the same height must look different, which shows the pixel comparison can tell the
    // two faces apart.
    EXPECT_FALSE (same (drawn (byName), drawn (juce::Font ("Jura", 30.0f, juce::Font::plain))));
}

TEST (LookAndFeel, FontsOfButtonsMenusAndBoxes)
{
    VornixLookAndFeel lookAndFeel;
    juce::TextButton button;
    juce::ComboBox box;

    const auto buttonFont = lookAndFeel.getTextButtonFont (button, 30);
    // 19.5 is 0.65 of the 30-pixel button height.
    EXPECT_FLOAT_EQ (buttonFont.getHeight(), 19.5f);
    EXPECT_EQ (buttonFont.getTypefacePtr()->getStyle(), "Light");
    // At a button height of 0, the font height is still expected to be 0.1 rather than zero.
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 0).getHeight(), 0.1f);

    // The popup menu and the combo box are expected to share one font: Jura at 16.
    for (const auto& font : { lookAndFeel.getPopupMenuFont(), lookAndFeel.getComboBoxFont (box) })
    {
        EXPECT_FLOAT_EQ (font.getHeight(), 16.0f);
        EXPECT_EQ (font.getTypefacePtr()->getName(), "Jura");
    }
}

TEST (LookAndFeel, TypefacesAreSharedByEveryLookAndFeel)
{
    VornixLookAndFeel first;
    const juce::Font roboto ("Roboto", 12.0f, juce::Font::plain);
    const auto typeface = first.getTypefaceForFont (roboto);
    {
        VornixLookAndFeel second;
        // A second, separate look and feel must hand back the very same typeface object, not an
        // equal copy.
        EXPECT_EQ (second.getTypefaceForFont (roboto).get(), typeface.get());
    }
    // Destroying the second look and feel must not release or replace the typeface the first one
    // returns.
    EXPECT_EQ (first.getTypefaceForFont (roboto).get(), typeface.get());
}

TEST (LookAndFeel, RotaryValueTexts)
{
    struct Case
    {
        const char* name;
        bool integer;
        double minimum, maximum, value;
        const char* text;
    };
    // The lfo_sub_slider steps map to note divisions: 0 gives 1/2, 3 gives 1/16 and 4 gives 1/32.
    // Drive at 7.6 truncates to "7" with the integer property and shows one decimal without it.
    // The cutoff keeps one decimal even at 20000.
    const Case cases[] = {
        { "lfo_sub_slider", false, 0.0, 4.0, 0.0, "1/2" },
        { "lfo_sub_slider", false, 0.0, 4.0, 3.0, "1/16" },
        { "lfo_sub_slider", false, 0.0, 4.0, 4.0, "1/32" },
        { "drive_slider", true, 0.0, 100.0, 7.6, "7" },
        { "drive_slider", false, 0.0, 100.0, 7.6, "7.6" },
        { "filter_cutoff_slider", false, 0.0, 20000.0, 20000.0, "20000.0" },
    };

    for (const auto& c : cases)
    {
        juce::Slider slider (c.name);
        slider.setRange (c.minimum, c.maximum);
        slider.setValue (c.value, juce::dontSendNotification);
        // The property is set only where a case asks for it. Each case builds a new slider, so the
        // property never carries over to the next case.
        if (c.integer)
            slider.getProperties().set ("integer", true);
        EXPECT_EQ (VornixLookAndFeel::rotaryValueText (slider), c.text) << c.name << " " << c.value;
    }
}

TEST (LookAndFeel, RotarySliderDrawsItsValueArcOnlyWhenEnabled)
{
    VornixLookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setBounds (0, 0, 100, 100);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5);
    // With the range 0 to 1 and the value 0.5, the value sits at angle 0 (straight up), halfway
    // between -2.5 and 2.5 rad.
    slider.setRotaryParameters (-2.5f, 2.5f, true);

    // r = (100 - 2 * 10) / 2 - 1.5 = 38.5; the value arc runs from -2.5 to 0 rad.
    const juce::Point<float> centre (50.0f, 50.0f);
    // The lit point is halfway along the value arc. Traced through onCircle, it lands at pixel
    // (13, 37). The unlit point mirrors it on the part of the track beyond the value.
    const auto litPoint = onCircle (centre, 38.5f, -1.25f);
    const auto unlitPoint = onCircle (centre, 38.5f, 1.25f);
    // The pointer is probed at 0.6 * 0.75 of the arc radius, 17.325 pixels straight above the
    // centre.
    const auto pointerPoint = onCircle (centre, 0.6f * 0.75f * 38.5f, 0.0f);

    const auto enabled = paint (slider, lookAndFeel);
    EXPECT_GT (enabled.getPixelAt (litPoint.x, litPoint.y).getBrightness(), 0.45f);
    EXPECT_LT (enabled.getPixelAt (unlitPoint.x, unlitPoint.y).getBrightness(), 0.05f);
    EXPECT_GT (enabled.getPixelAt (pointerPoint.x, pointerPoint.y).getBrightness(), 0.7f);

    // Disabled: only the dark background arc and the knob discs.
    slider.setEnabled (false);
    const auto disabled = paint (slider, lookAndFeel);
    // Once disabled, the point that was lit must be as dark as the background arc, and the pointer
    // must be dark too.
    EXPECT_LT (disabled.getPixelAt (litPoint.x, litPoint.y).getBrightness(), 0.05f);
    EXPECT_LT (disabled.getPixelAt (pointerPoint.x, pointerPoint.y).getBrightness(), 0.1f);
}

TEST (LookAndFeel, ToggleTickBoxPlaceAndTheLookAndFeelWideTickColour)
{
    VornixLookAndFeel lookAndFeel;
    juce::ToggleButton toggle;
    toggle.setBounds (0, 0, 60, 20);
    toggle.setToggleState (true, juce::dontSendNotification);

    // 20 pixels high: tick size 16.5, box at x = 60 - 16.5 - 4 = 39.5, filled from 43.5 to 52.
    struct Case
    {
        juce::var tickReset;
        juce::uint32 tick;
    };
    // tick_reset values of 1 and true select gold, while 0 selects white. The 0 case follows the 1
    // case, so the colour is shown switching back. The colour is read back from the look and feel
    // itself, so painting one toggle changes the tick colour for the whole look and feel.
    for (const auto& c : { Case { 1, 0xffffd700 }, Case { 0, 0xffffffff }, Case { true, 0xffffd700 } })
    {
        toggle.getProperties().set ("tick_reset", c.tickReset);
        const auto image = paint (toggle, lookAndFeel);
        EXPECT_EQ (lookAndFeel.findColour (juce::ToggleButton::tickColourId), juce::Colour (c.tick));
        // x = 47 lies inside the filled span from 43.5 to 52.
        EXPECT_EQ (image.getPixelAt (47, 10), juce::Colour (c.tick));
        // x = 35 is left of the box, which starts at 39.5, so the pixel keeps the ground grey.
        EXPECT_EQ (image.getPixelAt (35, 10), juce::Colour (0xff808080));
    }

    // On the left, the box starts at x = 4.
    toggle.getProperties().set ("tick_left", true);
    // tick_reset is still true from the last loop case, so the tick is expected in gold.
    const auto left = paint (toggle, lookAndFeel);
    // With the box at x = 4 and the same offsets as on the right, the fill runs from 8 to 16.5,
    // which covers x = 12.
    EXPECT_EQ (left.getPixelAt (12, 10), juce::Colour (0xffffd700));
    EXPECT_EQ (left.getPixelAt (47, 10), juce::Colour (0xff808080));
}

TEST (LookAndFeel, PressingChangesATextButtonsShadeHoveringDoesNot)
{
    VornixLookAndFeel lookAndFeel;
    juce::TextButton button;
    button.setBounds (0, 0, 40, 30);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2060a0));

    // Only the background is drawn, straight into a fresh transparent image, without the button's
    // text. The sample at (20, 4) is the button's shade.
    const auto centreAfter = [&] (bool highlighted, bool down)
    {
        juce::Image image (juce::Image::ARGB, 40, 30, true);
        juce::Graphics g (image);
        lookAndFeel.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), highlighted, down);
        return image.getPixelAt (20, 4);
    };

    const auto normal = centreAfter (false, false);
    // The resting shade is the button colour with its saturation scaled by 0.9. Red and blue are
    // allowed to differ by one step for rounding.
    const auto expected = juce::Colour (0xff2060a0).withMultipliedSaturation (0.9f);
    EXPECT_NEAR (normal.getRed(), expected.getRed(), 1);
    EXPECT_NEAR (normal.getBlue(), expected.getBlue(), 1);
    // Hovering alone must leave the shade unchanged.
    EXPECT_EQ (centreAfter (true, false), normal);
    EXPECT_NE (centreAfter (false, true), normal);
    // Once pressed, the shade is the same whether or not the button is also hovered.
    EXPECT_EQ (centreAfter (false, true), centreAfter (true, true));
}

TEST (LookAndFeel, StereoWidthPropertyWidensTheSliderTowardsTheDivider)
{
    VornixLookAndFeel lookAndFeel;

    for (const int side : { 0, 1, -1 })
    {
        juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        slider.setBounds (0, 0, 40, 24);
        const auto plain = lookAndFeel.getSliderLayout (slider).sliderBounds;

        slider.getProperties().set ("stereo_width", side);
        const auto bounds = lookAndFeel.getSliderLayout (slider).sliderBounds;

        // A nonzero stereo_width widens the bounds to the mean of the full 40 pixels and the plain
        // width, using integer division. A plain width of 30, for example, would become 35.
        EXPECT_EQ (bounds.getWidth(), side == 0 ? plain.getWidth() : (40 + plain.getWidth()) / 2) << side;
        // A positive side moves the left edge to 0. Zero or a negative side keeps the plain left
        // edge.
        EXPECT_EQ (bounds.getX(), side > 0 ? 0 : plain.getX()) << side;
    }
}

TEST (LookAndFeel, OutputVolumeWedgeMeetsTheTrackAtHalfTravel)
{
    VornixLookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    slider.getProperties().set ("output_volume", true);
    slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff212121));
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xfff0f0f0));

    juce::Image image (juce::Image::ARGB, 100, 24, true);
    {
        juce::Graphics g (image);
        // The slider is drawn at position 50 in a 0 to 100 range, across 100 by 24 pixels, without
        // painting the component.
        lookAndFeel.drawLinearSlider (g, 0, 0, 100, 24, 50.0f, 0.0f, 100.0f, juce::Slider::LinearBar, slider);
    }

    // The value wedge's top edge reaches y = (1 - 50/100) * (24 - 6) = 9 at x = 50.
    EXPECT_GT (image.getPixelAt (48, 13).getBrightness(), 0.8f);
    // Above the wedge's edge, the pixel at (48, 6) must stay almost fully transparent.
    EXPECT_LT (image.getPixelAt (48, 6).getAlpha(), 16);
    // Past the value the background wedge shows.
    EXPECT_EQ (image.getPixelAt (75, 20), juce::Colour (0xff212121));
}

TEST (Artwork, PicturesHaveTheSizesTheButtonsAreLaidOutFor)
{
    namespace art = vornix::artwork;
    struct Case
    {
        const char* name;
        juce::Image image;
        int width, height;
    };
    const Case cases[] = {
        { "logo", art::logo(), 1200, 737 },
        { "link", art::link(), 512, 512 },
        { "load", art::loadIcon(), 100, 100 },
        { "save", art::saveIcon(), 100, 100 },
        { "sine lit", art::sine (true), 112, 128 },
        { "sine unlit", art::sine (false), 112, 128 },
        { "square lit", art::square (true), 215, 187 },
        { "square unlit", art::square (false), 224, 212 },
        { "saw lit", art::saw (true), 86, 66 },
        { "saw unlit", art::saw (false), 90, 72 },
        { "note lit", art::quarterNote (true), 379, 590 },
        { "note unlit", art::quarterNote (false), 379, 590 },
        { "envelope lit", art::envelope (true), 926, 470 },
        { "envelope unlit", art::envelope (false), 926, 470 },
    };

    for (const auto& c : cases)
    {
        // The ASSERT ends the case on an invalid image, so no sizes are read from it.
        ASSERT_TRUE (c.image.isValid()) << c.name;
        EXPECT_EQ (c.image.getWidth(), c.width) << c.name;
        EXPECT_EQ (c.image.getHeight(), c.height) << c.name;
        EXPECT_TRUE (c.image.hasAlphaChannel()) << c.name;
        // The top-left corner of each picture must be fully transparent.
        EXPECT_EQ (c.image.getPixelAt (0, 0).getAlpha(), 0) << c.name << ": the corner should be transparent";
    }

    // Lit pictures are white, unlit a light grey that keeps 3:1 contrast at half opacity.
    const auto brightestOf = [] (const juce::Image& image)
    {
        // Any opaque pixel is brighter than this transparent black start, so the first opaque
        // pixel found replaces it.
        juce::Colour brightest (0x00000000);
        // Every second pixel in each direction is sampled, and only fully opaque ones count, so
        // anti-aliased edges blended with transparency are skipped.
        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
                if (image.getPixelAt (x, y).getAlpha() == 255 && image.getPixelAt (x, y).getBrightness() > brightest.getBrightness())
                    brightest = image.getPixelAt (x, y);
        return brightest;
    };
    EXPECT_EQ (brightestOf (art::envelope (true)), juce::Colour (0xffffffff));
    // Unlit pictures peak at a fixed light grey instead of white. The sine uses a different grey
    // from the envelope.
    EXPECT_EQ (brightestOf (art::envelope (false)), juce::Colour (0xffd0d0d0));
    EXPECT_EQ (brightestOf (art::sine (false)), juce::Colour (0xffc4c4c4));
}
