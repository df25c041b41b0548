// vornix-artwork: draws the editor's pictures as vector paths and writes them
// as PNG files. The pictures are the project's own; sizes and colours are the
// ones the editor's buttons are laid out for. Each picture also comes as NAME_2x,
// drawn at twice the size the editor shows it at 100 %, for a scaled-up editor.
//
//     vornix-artwork OUTPUT_FOLDER
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <iostream>
#include <tuple>

namespace
{
    using Draw = std::function<void (juce::Graphics&, float width, float height)>;

    const juce::Colour white { 0xffffffff };
    // Unlit greys bright enough that the buttons' half-opacity unlit look keeps at
    // least 3:1 contrast against the panels behind them.
    const juce::Colour waveGrey { 0xffc4c4c4 };
    const juce::Colour envelopeGrey { 0xffd0d0d0 };
    const juce::Colour linkGrey { 0xffb4b4b4 };
    const juce::Colour gold { 0xffd9a93b };

    bool writePicture (const juce::File& folder, const juce::String& name, int width, int height, const Draw& draw)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics g (image);
            draw (g, (float) width, (float) height);
        }

        const auto target = folder.getChildFile (name);
        const auto temporary = target.getSiblingFile (name + ".part");
        temporary.deleteFile();

        {
            juce::FileOutputStream stream (temporary);
            juce::PNGImageFormat png;
            if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
                return false;
        }

        return temporary.moveFileTo (target);
    }

    juce::PathStrokeType roundStroke (float thickness)
    {
        return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }

    // A stroke kept inside the picture: the path is laid out in a box inset by half the thickness.
    juce::Rectangle<float> strokeArea (float width, float height, float thickness)
    {
        return juce::Rectangle<float> (width, height).reduced (thickness * 0.5f + 1.0f);
    }

    // Half a sine period: the hump the sine button shows.
    void drawSine (juce::Graphics& g, float width, float height, juce::Colour colour)
    {
        const float thickness = width * 0.16f;
        const auto area = strokeArea (width, height, thickness);

        juce::Path hump;
        constexpr int steps = 64;
        for (int i = 0; i <= steps; ++i)
        {
            const float t = (float) i / (float) steps;
            const float x = area.getX() + t * area.getWidth();
            const float y = area.getBottom() - std::sin (t * juce::MathConstants<float>::pi) * area.getHeight() * 0.8f
                            - area.getHeight() * 0.1f;
            if (i == 0)
                hump.startNewSubPath (x, y);
            else
                hump.lineTo (x, y);
        }

        g.setColour (colour);
        g.strokePath (hump, roundStroke (thickness));
    }

    // One cycle of a square wave: high half, drop, low half.
    void drawSquare (juce::Graphics& g, float width, float height, juce::Colour colour)
    {
        const float thickness = height * 0.12f;
        const auto area = strokeArea (width, height, thickness);

        juce::Path wave;
        wave.startNewSubPath (area.getX(), area.getBottom());
        wave.lineTo (area.getX(), area.getY());
        wave.lineTo (area.getCentreX(), area.getY());
        wave.lineTo (area.getCentreX(), area.getBottom());
        wave.lineTo (area.getRight(), area.getBottom());
        wave.lineTo (area.getRight(), area.getY());

        g.setColour (colour);
        g.strokePath (wave, { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::square });
    }

    // One ramp of a sawtooth: a slow rise and a sharp fall.
    void drawSaw (juce::Graphics& g, float width, float height, juce::Colour colour)
    {
        const float thickness = height * 0.14f;
        const auto area = strokeArea (width, height, thickness);

        juce::Path ramp;
        ramp.startNewSubPath (area.getX(), area.getBottom());
        ramp.lineTo (area.getRight(), area.getY());
        ramp.lineTo (area.getRight(), area.getBottom());

        g.setColour (colour);
        g.strokePath (ramp, { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::square });
    }

    // A quarter note: a tilted oval head with a stem on its right, filled and outlined.
    void drawNote (juce::Graphics& g, float width, float height, juce::Colour fill, juce::Colour outline)
    {
        const float outlineThickness = width * 0.045f;
        const float margin = outlineThickness + 1.0f;
        const float headWidth = width * 0.78f;
        const float headHeight = headWidth * 0.66f;
        const float headCentreX = width * 0.44f;
        const float headCentreY = height - headHeight * 0.62f - margin;

        juce::Path note;
        note.addEllipse (headCentreX - headWidth * 0.5f, headCentreY - headHeight * 0.5f, headWidth, headHeight);
        note.applyTransform (juce::AffineTransform::rotation (-0.42f, headCentreX, headCentreY));

        const float stemWidth = width * 0.11f;
        const float stemRight = width - margin;
        note.addRectangle (stemRight - stemWidth, margin, stemWidth, headCentreY - margin);

        // Stroking twice as thick and filling over it leaves only the outer half of
        // the stroke: one outline around the union of head and stem.
        g.setColour (outline);
        g.strokePath (note, { outlineThickness * 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
        g.setColour (fill);
        g.fillPath (note);
    }

    // Attack, decay to a level sustain, release: the envelope follower's sign.
    void drawEnvelope (juce::Graphics& g, float width, float height, juce::Colour colour)
    {
        const float thickness = height * 0.11f;
        const auto area = strokeArea (width, height, thickness);

        juce::Path envelope;
        envelope.startNewSubPath (area.getX(), area.getBottom());
        envelope.lineTo (area.getX() + area.getWidth() * 0.22f, area.getY());
        envelope.lineTo (area.getX() + area.getWidth() * 0.42f, area.getY() + area.getHeight() * 0.45f);
        envelope.lineTo (area.getX() + area.getWidth() * 0.74f, area.getY() + area.getHeight() * 0.45f);
        envelope.lineTo (area.getRight(), area.getBottom());

        g.setColour (colour);
        g.strokePath (envelope, { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
    }

    // Two rounded links crossing at 45 degrees.
    void drawLink (juce::Graphics& g, float width, float height)
    {
        const float thickness = width * 0.085f;
        const float linkLength = width * 0.52f;
        const float linkWidth = width * 0.25f;

        juce::Path links;
        links.addRoundedRectangle (width * 0.5f - linkLength + linkWidth * 0.55f, height * 0.5f - linkWidth * 0.5f,
                                   linkLength, linkWidth, linkWidth * 0.5f);
        links.addRoundedRectangle (width * 0.5f - linkWidth * 0.55f, height * 0.5f - linkWidth * 0.5f,
                                   linkLength, linkWidth, linkWidth * 0.5f);
        links.applyTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::pi * 0.25f,
                                                               width * 0.5f, height * 0.5f));

        g.setColour (linkGrey);
        g.strokePath (links, roundStroke (thickness));
    }

    // A gold disc with a black arrow head and bar: up above the bar to load, down below it to save.
    void drawFileIcon (juce::Graphics& g, float width, float height, bool load)
    {
        g.setColour (gold);
        g.fillEllipse (1.0f, 1.0f, width - 2.0f, height - 2.0f);

        const float cx = width * 0.5f;
        const float barY = load ? height * 0.66f : height * 0.30f;
        const float barHeight = height * 0.08f;
        const float tipY = load ? height * 0.22f : height * 0.74f;
        const float baseY = load ? height * 0.56f : height * 0.44f;

        juce::Path arrow;
        arrow.addTriangle (cx, tipY, cx - width * 0.2f, baseY, cx + width * 0.2f, baseY);
        arrow.addRectangle (cx - width * 0.22f, barY, width * 0.44f, barHeight);

        g.setColour (juce::Colours::black);
        g.fillPath (arrow);
    }

    // The maker's mark: a ring around a winged K, with a broken base line underneath.
    void drawLogo (juce::Graphics& g, float width, float height)
    {
        g.setColour (white);

        const float radius = height * 0.36f;
        const juce::Point<float> c { width * 0.5f, height * 0.41f };
        auto at = [c, radius] (float x, float y) { return c + juce::Point<float> (x, y) * radius; };

        juce::Path ring;
        ring.addCentredArc (c.x, c.y, radius, radius, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
        g.strokePath (ring, juce::PathStrokeType (height * 0.045f));

        // The stem of the K.
        juce::Path mark;
        mark.addRoundedRectangle (at (-0.48f, -0.62f).x, at (-0.48f, -0.62f).y, radius * 0.2f, radius * 1.24f, radius * 0.04f);

        // The upper arm: a wing swept up and to the right, wide at the stem, pointed at the tip.
        mark.startNewSubPath (at (-0.28f, 0.02f));
        mark.quadraticTo (at (0.05f, -0.2f), at (0.62f, -0.58f));
        mark.quadraticTo (at (0.2f, -0.05f), at (-0.28f, 0.24f));
        mark.closeSubPath();

        // Two feathers under the arm, shorter each time.
        mark.startNewSubPath (at (-0.12f, 0.12f));
        mark.quadraticTo (at (0.2f, -0.02f), at (0.6f, -0.22f));
        mark.quadraticTo (at (0.3f, 0.1f), at (-0.02f, 0.24f));
        mark.closeSubPath();

        mark.startNewSubPath (at (0.02f, 0.24f));
        mark.quadraticTo (at (0.3f, 0.16f), at (0.55f, 0.1f));
        mark.quadraticTo (at (0.34f, 0.3f), at (0.1f, 0.36f));
        mark.closeSubPath();

        // The leg of the K, a straight wedge down to the right.
        mark.startNewSubPath (at (-0.28f, 0.3f));
        mark.lineTo (at (-0.1f, 0.3f));
        mark.lineTo (at (0.42f, 0.66f));
        mark.lineTo (at (0.18f, 0.72f));
        mark.closeSubPath();

        g.fillPath (mark);

        const float lineY = height * 0.88f;
        const float lineHeight = height * 0.04f;
        g.fillRoundedRectangle (width * 0.18f, lineY, width * 0.40f, lineHeight, lineHeight * 0.5f);
        g.fillRoundedRectangle (width * 0.61f, lineY, width * 0.14f, lineHeight, lineHeight * 0.5f);
        g.fillRoundedRectangle (width * 0.78f, lineY, width * 0.04f, lineHeight, lineHeight * 0.5f);
    }
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: vornix-artwork OUTPUT_FOLDER" << std::endl;
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "vornix-artwork: error: cannot create " << folder.getFullPathName() << std::endl;
        return 1;
    }

    struct Picture
    {
        const char* name;
        int width;
        int height;
        // Twice the area the button shows the picture in, at the picture's aspect ratio.
        int width2x;
        int height2x;
        Draw draw;
    };

    const Picture pictures[] = {
        { "logo.png", 1200, 737, 160, 98, drawLogo },
        { "link.png", 512, 512, 48, 48, drawLink },
        { "load.png", 100, 100, 48, 48, [] (auto& g, float w, float h) { drawFileIcon (g, w, h, true); } },
        { "save.png", 100, 100, 48, 48, [] (auto& g, float w, float h) { drawFileIcon (g, w, h, false); } },
        { "sine_lit.png", 112, 128, 47, 54, [] (auto& g, float w, float h) { drawSine (g, w, h, white); } },
        { "sine_unlit.png", 112, 128, 47, 54, [] (auto& g, float w, float h) { drawSine (g, w, h, waveGrey); } },
        { "square_lit.png", 215, 187, 50, 43, [] (auto& g, float w, float h) { drawSquare (g, w, h, white); } },
        { "square_unlit.png", 224, 212, 50, 47, [] (auto& g, float w, float h) { drawSquare (g, w, h, waveGrey); } },
        { "saw_lit.png", 86, 66, 42, 32, [] (auto& g, float w, float h) { drawSaw (g, w, h, white); } },
        { "saw_unlit.png", 90, 72, 42, 34, [] (auto& g, float w, float h) { drawSaw (g, w, h, waveGrey); } },
        { "note_lit.png", 379, 590, 32, 50, [] (auto& g, float w, float h) { drawNote (g, w, h, juce::Colour (0xffbfbfbf), juce::Colours::black); } },
        { "note_unlit.png", 379, 590, 32, 50, [] (auto& g, float w, float h) { drawNote (g, w, h, juce::Colour (0xff8a939e), juce::Colour (0xff232528)); } },
        { "envelope_lit.png", 926, 470, 82, 42, [] (auto& g, float w, float h) { drawEnvelope (g, w, h, white); } },
        { "envelope_unlit.png", 926, 470, 82, 42, [] (auto& g, float w, float h) { drawEnvelope (g, w, h, envelopeGrey); } },
    };

    for (const auto& picture : pictures)
    {
        const juce::String name (picture.name);
        const auto doubledName = name.upToLastOccurrenceOf (".png", false, false) + "_2x.png";

        for (const auto& [file, width, height] : { std::tuple (name, picture.width, picture.height),
                                                   std::tuple (doubledName, picture.width2x, picture.height2x) })
        {
            if (! writePicture (folder, file, width, height, picture.draw))
            {
                std::cerr << "vornix-artwork: error: cannot write " << folder.getChildFile (file).getFullPathName() << std::endl;
                return 1;
            }
        }
    }

    std::cout << "vornix-artwork: wrote " << 2 * std::size (pictures) << " pictures to " << folder.getFullPathName() << std::endl;
    return 0;
}
