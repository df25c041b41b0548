/*
 * Draws the editor's controls in its own style, on top of the framework's V4 look and feel. Text
 * is drawn with two embedded typefaces: a font named "Roboto" resolves to Roboto Light, and every
 * other font resolves to Jura. Per-component properties select the drawing variant: "stereo_width"
 * (its sign chooses the half), "LED", "bipolar", "output_volume", "integer", "tick_left" and
 * "tick_reset". A property a component never set reads as 0 or false, which selects the default
 * look. Image buttons are drawn with artwork matched to the context's physical pixel scale.
 */
#include "gui/VornixLookAndFeel.h"

#include "gui/Artwork.h"

#include "VornixBinaryData.h"

#include <cmath>

// Each instance loads both typefaces from the embedded binary data when it constructs this struct.
struct VornixLookAndFeel::Typefaces
{
    juce::Typeface::Ptr jura = juce::Typeface::createSystemTypefaceFor (VornixBinaryData::JuraRegular_otf,
                                                                        VornixBinaryData::JuraRegular_otfSize);
    juce::Typeface::Ptr robotoLight = juce::Typeface::createSystemTypefaceFor (VornixBinaryData::RobotoLight_ttf,
                                                                               VornixBinaryData::RobotoLight_ttfSize);
};

namespace
{
    // Returns a void var for a name the component never set; that var converts to 0 as an int and
    // false as a bool, so the callers fall back to the plain look.
    juce::var property (const juce::Component& component, const char* name)
    {
        return component.getProperties()[name];
    }

    // Shared by the background arc and the value arc so the two line up; the square caps end each
    // arc flat at its angle.
    const juce::PathStrokeType arcStroke { 3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::square };
} // namespace

VornixLookAndFeel::VornixLookAndFeel()
{
    // Windows the editor opens (message boxes, the file chooser, menus) in the
    // editor's greys and gold instead of the framework's blue-grey. First, as it
    // resets every colour the entries below then set.
    setColourScheme ({ 0xff383838,   // window background
                       0xff2e2e2e,   // widget background
                       0xff292929,   // menu background
                       0xff000000,   // outline
                       0xffffffff,   // default text
                       0xff4a4a4a,   // default fill
                       0xff000000,   // highlighted text
                       0xffd9a93b,   // highlighted fill
                       0xffffffff }); // menu text
    setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xffd3d3d3));
    setColour (juce::ComboBox::outlineColourId, juce::Colour (dark));
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff2e2e2e));
    setColour (juce::ComboBox::textColourId, juce::Colour (0xffffffff));
    setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffffd700));
    setColour (juce::ComboBox::focusedOutlineColourId, juce::Colour (0xff2e2e2e));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff2e2e2e));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
    setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xc0ffd05b));
    setColour (juce::TextButton::buttonColourId, juce::Colour (dark).withAlpha ((juce::uint8) 0x80));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffffff));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffffffff));
    setColour (juce::TextButton::textColourOnId, juce::Colour (dark));
    setColour (juce::Slider::backgroundColourId, juce::Colour (dark));
    setColour (juce::Slider::trackColourId, juce::Colour (0xff505050));
    setColour (juce::Slider::thumbColourId, juce::Colour (0xffd0d0d0));
    setColour (juce::TooltipWindow::textColourId, juce::Colour (dark));
    setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (dark));
    setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffd0d0d0));
    // These are this class's own colour ids, registered with the framework's ones so any component
    // can look them up through findColour.
    setColour (lightColourId, juce::Colour (light));
    setColour (translucentLightColourId, juce::Colour (light).withAlpha ((juce::uint8) 0x80));
}

VornixLookAndFeel::~VornixLookAndFeel() = default;

// Only the family name decides the face, so the requested style or weight is ignored: asking for
// "Roboto" "Regular" still returns Roboto Light.
juce::Typeface::Ptr VornixLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    return font.getTypefaceName() == "Roboto" ? typefaces->robotoLight : typefaces->jura;
}

juce::Font VornixLookAndFeel::withEmbeddedTypeface (const juce::Font& font)
{
    // A font built from a typeface takes its size from the defaults, so the height, horizontal
    // scale and kerning are copied from the request; other attributes, such as underline, are not
    // carried over.
    juce::Font resolved (getTypefaceForFont (font));
    resolved.setHeight (font.getHeight());
    resolved.setHorizontalScale (font.getHorizontalScale());
    resolved.setExtraKerningFactor (font.getExtraKerningFactor());
    return resolved;
}

void VornixLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                              bool, bool shouldDrawButtonAsDown)
{
    // Inset by half a pixel so a 1-pixel stroke falls on pixel centres; example: an 80×24 button
    // gets (0.5, 0.5, 79, 23). jmax keeps a zero-sized button from producing a negative width.
    const juce::Rectangle<float> bounds (0.5f, 0.5f, (float) juce::jmax (button.getWidth() - 1, 0),
                                         (float) juce::jmax (button.getHeight() - 1, 0));

    // A switch that is on reads at a glance: a lit fill and a gold rim, not only its text colour.
    const bool lit = button.getToggleState();
    const auto base = lit ? juce::Colour (switchOnFill) : backgroundColour;
    // Saturation rises to 1.3× when the button or one of its children has keyboard focus and drops
    // to 0.9× otherwise; a disabled button is drawn at half alpha.
    auto colour = base.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                      .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    // Only pressing changes the shade; hovering alone leaves the button as it is.
    if (shouldDrawButtonAsDown)
        colour = colour.contrasting (0.2f);

    g.setColour (colour);

    const bool connectedLeft = button.isConnectedOnLeft();
    const bool connectedRight = button.isConnectedOnRight();
    constexpr float cornerSize = 1.0f;

    // An unlit button borrows the combo box outline colour so buttons and combo boxes share one
    // rim.
    const auto outline = lit ? juce::Colour (switchOnRim) : button.findColour (juce::ComboBox::outlineColourId);

    // A stand-alone button gets a full rounded rectangle; its rim is 1 pixel when lit and 2 pixels
    // otherwise.
    if (! connectedLeft && ! connectedRight)
    {
        g.fillRoundedRectangle (bounds, cornerSize);
        g.setColour (outline);
        g.drawRoundedRectangle (bounds, cornerSize, lit ? 1.0f : 2.0f);
        return;
    }

    juce::Path path;
    // The four flags are the top-left, top-right, bottom-left and bottom-right corners; a side
    // joined to a neighbour gets square corners so grouped buttons meet flush. Here the rim is
    // always 1 pixel.
    path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), cornerSize, cornerSize,
                              ! connectedLeft, ! connectedRight, ! connectedLeft, ! connectedRight);
    g.fillPath (path);
    g.setColour (outline);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

juce::Font VornixLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Example: a 24-pixel button gets 15.6-pixel text; the clamp keeps the height positive for a
    // zero-height button. The "Roboto" name makes getTypefaceForFont pick Roboto Light.
    const float height = juce::jlimit (0.1f, 10000.0f, (float) buttonHeight * 0.65f);
    return withEmbeddedTypeface (juce::Font ("Roboto", "Regular", height));
}

void VornixLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                                          bool shouldDrawButtonAsDown)
{
    const bool tickLeft = property (button, "tick_left");
    // A button without this property reads 0 and so also sets the white tick; only a value other
    // than 0 or 1 leaves the shared colours as they are.
    const int tickReset = property (button, "tick_reset");

    // These change the colours of the whole look and feel: every later tick box
    // without colours of its own is drawn in them.
    if (tickReset == 0 || tickReset == 1)
    {
        setColour (juce::ToggleButton::tickDisabledColourId, juce::Colour (dark));
        setColour (juce::ToggleButton::tickColourId, juce::Colour (tickReset == 0 ? 0xffffffff : 0xffffd700));
    }

    // Example: a 20-pixel-high button gets a 15-pixel font and a 16.5-pixel tick box; on the right
    // side the box starts at width − 20.5.
    const float fontSize = juce::jmin ((float) button.getHeight() * 0.75f, 15.0f);
    const float tickSize = fontSize * 1.1f;
    const float tickX = tickLeft ? 4.0f : (float) button.getWidth() - tickSize - 4.0f;

    // The box also draws ticked while the mouse is down, so a press shows the new state before
    // release.
    drawTickBox (g, button, tickX, ((float) button.getHeight() - tickSize) * 0.5f, tickSize, tickSize,
                 button.getToggleState() || shouldDrawButtonAsDown, button.isEnabled(), shouldDrawButtonAsHighlighted,
                 shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (withEmbeddedTypeface (juce::Font (fontSize)));

    if (! button.isEnabled())
        g.setOpacity (0.5f);

    const int n = juce::roundToInt (tickSize);
    const int w = button.getWidth();
    // The text sits 10 pixels past the box on the left variant and ends 10 pixels before it on the
    // right variant; the −2 offset raises it 2 pixels. Example: n = 17 and w = 120 gives (27, −2,
    // 91, h) for a left tick.
    const auto area = tickLeft ? juce::Rectangle<int> (n + 10, -2, w - n - 12, button.getHeight())
                               : juce::Rectangle<int> (2, -2, w - n - 12, button.getHeight());

    g.drawFittedText (button.getButtonText(), area,
                      tickLeft ? juce::Justification::centredLeft : juce::Justification::centredRight, 10, 0.0f);
}

void VornixLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                     bool ticked, bool, bool, bool)
{
    // Ignores the enabled, highlighted and pressed flags; the frame uses the tick-disabled colour
    // and the tick is a filled square inset 4 pixels, so a 16.5-pixel box holds an 8.5-pixel
    // square.
    const juce::Rectangle<float> box (x, y, w, h);

    g.setColour (component.findColour (juce::ToggleButton::tickDisabledColourId));
    g.drawRect (box, 2.0f);

    if (ticked)
    {
        g.setColour (component.findColour (juce::ToggleButton::tickColourId));
        g.fillRect (juce::Rectangle<float> (x + 4.0f, y + 4.0f, juce::jmax (0.0f, w - 8.0f), juce::jmax (0.0f, h - 8.0f)));
    }
}

juce::Font VornixLookAndFeel::getPopupMenuFont()
{
    // The name "Jura" is not "Roboto", so it resolves to the Jura face; combo boxes reuse this so
    // their text matches their menus.
    return withEmbeddedTypeface (juce::Font ("Jura", "Regular", 16.0f));
}

juce::Font VornixLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return getPopupMenuFont();
}

void VornixLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // While the label is being edited, its text is not drawn here; only the fill and the rectangle
    // are drawn.
    if (! label.isBeingEdited())
    {
        const float alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = withEmbeddedTypeface (getLabelFont (label));

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);

        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        // The line count is the number of whole font heights that fit, but at least 1; example: a
        // 40-pixel text area with a 16-pixel font allows 2 lines.
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}

juce::Slider::SliderLayout VornixLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    auto layout = LookAndFeel_V4::getSliderLayout (slider);
    // Example: a 100-pixel-wide slider whose default bounds are 60 wide gets 80-pixel bounds; a
    // positive value also pins them to x = 0, while a negative value keeps the default x.
    const int stereoWidth = property (slider, "stereo_width");

    // The two halves of the stereo spread pair each widen towards the divider between them.
    if (stereoWidth != 0)
        layout.sliderBounds.setWidth ((slider.getWidth() + layout.sliderBounds.getWidth()) / 2);

    if (stereoWidth > 0)
        layout.sliderBounds.setX (0);

    return layout;
}

juce::String VornixLookAndFeel::rotaryValueText (const juce::Slider& slider)
{
    const double value = slider.getValue();

    // The (int) cast drops the fraction, so 2.7 reads "1/8" here; out-of-range indexes print
    // nothing.
    if (slider.getName() == "lfo_sub_slider")
    {
        static const char* const divisions[] = { "1/2", "1/4", "1/8", "1/16", "1/32" };
        const int index = (int) value;
        return index >= 0 && index < (int) std::size (divisions) ? juce::String (divisions[index]) : juce::String();
    }

    if ((bool) property (slider, "integer"))
        return juce::String ((int) value);

    // Any slider without the sub-sync name or the "integer" flag prints one decimal, such as
    // "3.0".
    return juce::String::formatted ("%.1f", value);
}

void VornixLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);

    // The 10-pixel margin leaves room around the knob, and 1.5 is half the arc stroke so the arc
    // stays inside the area. Example: 100×120 gives an 80×100 area and r = 38.5.
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (10.0f);
    const auto centre = area.getCentre();
    const float r = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f - 1.5f;
    // sliderPos is the 0–1 proportion of the range, so 0.5 lands halfway between the start angle
    // and the end angle.
    const float valueAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    juce::Path backgroundArc;
    backgroundArc.addCentredArc (centre.x, centre.y, r, r, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (outline);
    g.strokePath (backgroundArc, arcStroke);

    const float knobRadius = 0.75f * r;
    g.setColour (juce::Colour (dark));
    // The inner disc is 0.85 of the outer one, which leaves a rim 0.15 × knobRadius wide.
    g.fillEllipse (juce::Rectangle<float> (2.0f * knobRadius, 2.0f * knobRadius).withCentre (centre));
    g.setColour (juce::Colour (0xff151515));
    g.fillEllipse (juce::Rectangle<float> (1.7f * knobRadius, 1.7f * knobRadius).withCentre (centre));

    // A disabled knob keeps only its track and body: no value arc, pointer or value text.
    if (! slider.isEnabled())
        return;

    juce::Path valueArc;
    valueArc.addCentredArc (centre.x, centre.y, r, r, 0.0f, rotaryStartAngle, valueAngle, true);
    g.setColour (fill.withAlpha ((juce::uint8) 0xa6));
    g.strokePath (valueArc, arcStroke);

    // Angles run clockwise from twelve o'clock with y pointing down, hence sin for x and −cos for
    // y; the pointer runs from 0.2 to 0.75 of the knob radius.
    const juce::Point<float> direction (std::sin (valueAngle), -std::cos (valueAngle));
    juce::Path pointer;
    pointer.startNewSubPath (centre + direction * (0.2f * knobRadius));
    pointer.lineTo (centre + direction * (0.75f * knobRadius));
    g.setColour (fill);
    g.strokePath (pointer, { 3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });

    g.setFont (withEmbeddedTypeface (juce::Font (15.0f)));
    // The value text occupies a 20-pixel-high, single-line strip that starts at the knob's lower
    // edge.
    g.drawFittedText (rotaryValueText (slider), juce::Rectangle<int> (x, (int) (centre.y + knobRadius), width, 20),
                      juce::Justification::centred, 1);
}

// Draws a wedge whose top edge rises from 6 pixels high at the left to the full height at the
// right. The fill is cut off at sliderPos and follows that same slope, and the outline is stroked
// last so it sits over the fill.
void VornixLookAndFeel::drawOutputVolumeWedge (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                               juce::Slider& slider)
{
    const auto fx = (float) x;
    const auto fy = (float) y;
    const auto fw = (float) width;
    const auto fh = (float) height;

    juce::Path background;
    background.startNewSubPath (fx, fy + fh);
    background.lineTo (fx, fy + fh - 6.0f);
    background.lineTo (fx + fw, fy);
    background.lineTo (fx + fw, fy + fh);
    background.lineTo (fx, fy + fh);
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillPath (background);

    const float m = juce::jmin (fw, sliderPos);
    juce::Path value;
    value.startNewSubPath (fx, fy + fh);
    value.lineTo (fx, fy + fh - 6.0f);
    // Example: fw = 100, fh = 30 and sliderPos = 50 put the fill's top at fy + 12, which lies
    // exactly on the background's edge.
    value.lineTo (fx + m, (1.0f - sliderPos / fw) * (fh - 6.0f) + fy);
    value.lineTo (fx + m, fy + fh);
    value.lineTo (fx, fy + fh);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillPath (value);

    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.strokePath (background, { 1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
}

void VornixLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                          juce::Slider& slider)
{
    // The output volume slider skips all of the track logic below.
    if ((bool) property (slider, "output_volume"))
    {
        drawOutputVolumeWedge (g, x, y, width, height, sliderPos, slider);
        return;
    }

    const int stereoWidth = property (slider, "stereo_width");
    const int led = property (slider, "LED");
    const bool bipolar = property (slider, "bipolar");

    const bool twoValues = style == juce::Slider::TwoValueVertical || style == juce::Slider::TwoValueHorizontal;
    const bool threeValues = style == juce::Slider::ThreeValueVertical || style == juce::Slider::ThreeValueHorizontal;
    const bool horizontal = slider.isHorizontal();

    const auto fx = (float) x;
    const auto fy = (float) y;
    const auto fw = (float) width;
    const auto fh = (float) height;

    // Example: an ordinary horizontal slider 16 pixels high gets a 4-pixel track, because the
    // width is capped at 6 and at a quarter of the cross size. A stereo half instead scales with
    // its height.
    const float trackWidth = stereoWidth != 0 ? fh * 0.4f : juce::jmin (6.0f, (horizontal ? fh : fw) * 0.25f);

    // Vertical tracks start at the bottom, so the minimum sits low and the value grows upward.
    const juce::Point<float> startPoint (horizontal ? fx : fx + fw * 0.5f, horizontal ? fy + fh * 0.5f : fy + fh);
    const juce::Point<float> endPoint (horizontal ? fx + fw : startPoint.x, horizontal ? startPoint.y : fy);

    juce::Path backgroundTrack;
    backgroundTrack.startNewSubPath (startPoint);
    backgroundTrack.lineTo (endPoint);
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    // A stereo half gets a 1-pixel hairline background under a value bar 0.7 of its height thick.
    g.strokePath (backgroundTrack, { stereoWidth != 0 ? 1.0f : trackWidth, juce::PathStrokeType::curved,
                                     juce::PathStrokeType::rounded });

    const auto onTrack = [&] (float position)
    {
        return horizontal ? juce::Point<float> (position, fy + fh * 0.5f) : juce::Point<float> (fx + fw * 0.5f, position);
    };

    const auto thumbPoint = onTrack (sliderPos);

    juce::Point<float> valueStart;
    // A bipolar slider fills from the centre and a multi-value slider fills from its minimum
    // thumb. For the stereo halves, a negative value fills from the track's far end and a positive
    // one from its start, so the two halves grow from opposite ends.
    if (bipolar)
        valueStart = { fx + fw * 0.5f, fy + fh * 0.5f };
    else if (twoValues || threeValues)
        valueStart = onTrack (minSliderPos);
    else
        valueStart = stereoWidth < 0 ? endPoint : startPoint;

    juce::Path valueTrack;
    valueTrack.startNewSubPath (valueStart);
    // Two-value sliders fill between their two thumbs; three-value sliders fill from the minimum
    // thumb to the middle one.
    valueTrack.lineTo (twoValues ? onTrack (maxSliderPos) : thumbPoint);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.strokePath (valueTrack, { stereoWidth != 0 ? fh * 0.7f : trackWidth, juce::PathStrokeType::curved,
                                juce::PathStrokeType::rounded });

    if (! twoValues)
    {
        const float t = led != 0 ? fw * 0.5f : trackWidth;
        g.setColour (slider.findColour (juce::Slider::thumbColourId));

        if (stereoWidth != 0)
        {
            const auto pi = juce::MathConstants<float>::pi;
            juce::Path halfDisc;
            halfDisc.startNewSubPath (thumbPoint);
            halfDisc.lineTo (thumbPoint.translated (0.0f, t));
            // A half disc of radius t: angles 0 to π cover the right side of the thumb and π to 2π
            // the left side, so each stereo half points its thumb the opposite way.
            halfDisc.addCentredArc (thumbPoint.x, thumbPoint.y, t, t, 0.0f, stereoWidth < 0 ? pi : 0.0f,
                                    stereoWidth < 0 ? 2.0f * pi : pi, false);
            halfDisc.closeSubPath();
            g.fillPath (halfDisc);
        }
        else if (led != 0)
        {
            g.setColour (juce::Colour (0xffc8aa60));
            // The LED thumb is as wide as the slider and half as tall, and a dark line crosses its
            // middle half.
            g.fillRoundedRectangle (juce::Rectangle<float> (fw, fw * 0.5f).withCentre (thumbPoint), 2.0f);
            g.setColour (juce::Colour (dark));
            g.drawLine (thumbPoint.x - fw / 4.0f, thumbPoint.y, thumbPoint.x + fw / 4.0f, thumbPoint.y, 1.5f);
        }
        else
        {
            g.fillEllipse (juce::Rectangle<float> (t, t).withCentre (thumbPoint));
        }
    }

    if (twoValues || threeValues)
    {
        // Pointers are twice the track width; jmax and jmin keep each pointer inside the slider's
        // bounds, on opposite sides of the track.
        const float pointerSize = trackWidth * 2.0f;
        const float sr = juce::jmin (trackWidth, (horizontal ? fh : fw) * 0.4f);
        const auto pointerColour = slider.findColour (juce::Slider::thumbColourId);

        if (horizontal)
        {
            drawPointer (g, minSliderPos - sr, juce::jmax (0.0f, fy + fh * 0.5f - pointerSize), pointerSize, pointerColour, 2);
            drawPointer (g, maxSliderPos - trackWidth, juce::jmin (fy + fh - pointerSize, fy + fh * 0.5f), pointerSize,
                         pointerColour, 4);
        }
        else
        {
            drawPointer (g, juce::jmax (0.0f, fx + fw * 0.5f - pointerSize), minSliderPos - trackWidth, pointerSize,
                         pointerColour, 1);
            drawPointer (g, juce::jmin (fx + fw - pointerSize, fx + fw * 0.5f), maxSliderPos - sr, pointerSize, pointerColour, 3);
        }
    }
}

void VornixLookAndFeel::drawImageButton (juce::Graphics& g, juce::Image* image, int imageX, int imageY, int imageW, int imageH,
                                         const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton& button)
{
    // Hands the image and the context's physical pixel scale to the artwork helper, then lets the
    // base class draw the returned picture with the usual overlay and opacity.
    auto picture = vornix::artwork::forPhysicalScale (*image, g.getInternalContext().getPhysicalPixelScaleFactor());
    LookAndFeel_V4::drawImageButton (g, &picture, imageX, imageY, imageW, imageH, overlayColour, imageOpacity, button);
}
