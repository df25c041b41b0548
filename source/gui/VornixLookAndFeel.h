#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's dark style: a fixed palette, the two embedded typefaces, and
// custom drawing of buttons, toggles, labels and sliders. Several drawing methods
// read component properties ("tick_left", "tick_reset", "stereo_width", "LED",
// "bipolar", "output_volume", "integer") or the component name "lfo_sub_slider",
// so one look and feel serves every control of the editor.
class VornixLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr juce::uint32 dark = 0xff000000;
    static constexpr juce::uint32 light = 0xfff0f8ff;
    // A text button whose toggle state is on: the stage and LFO switches, the A/B slots.
    static constexpr juce::uint32 switchOnFill = 0xff6b5520;
    static constexpr juce::uint32 switchOnRim = 0xffffd05b;

    // Palette entries of our own, outside JUCE's colour ID ranges.
    enum ColourIds
    {
        lightColourId = 0x3000103,
        translucentLightColourId = 0x3000104
    };

    VornixLookAndFeel();
    ~VornixLookAndFeel() override;

    // Roboto Light when the font names exactly "Roboto", Jura Regular for everything else.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    // Draws the twice-as-large picture when the editor is scaled up.
    void drawImageButton (juce::Graphics&, juce::Image*, int imageX, int imageY, int imageW, int imageH,
                          const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton&) override;

    // The same font with its typeface resolved by this look and feel, so the
    // embedded faces are used even where JUCE would ask the default look and feel.
    juce::Font withEmbeddedTypeface (const juce::Font& font);

    // The text a rotary slider prints under its knob.
    static juce::String rotaryValueText (const juce::Slider& slider);

private:
    // The two embedded typefaces, created once and shared by every look and feel alive.
    struct Typefaces;
    juce::SharedResourcePointer<Typefaces> typefaces;

    void drawOutputVolumeWedge (juce::Graphics&, int x, int y, int width, int height, float sliderPos, juce::Slider&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornixLookAndFeel)
};
