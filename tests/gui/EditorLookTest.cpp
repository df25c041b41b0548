// What the editor's pictures show at a glance: switches that are on, icons that
// are off but still legible, the A/B buttons in the tool bar's free stretch, and
// the windows the editor opens in its own colours.
#include "EditorFixture.h"
#include "EditorSnapshot.h"
#include "gui/PluginEditor.h"
#include "gui/VornixLookAndFeel.h"

using namespace vornix::test;

namespace
{
double luminance (juce::Colour c)
{
    const auto linear = [] (juce::uint8 v)
    {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
}

double contrast (juce::Colour a, juce::Colour b)
{
    const double la = luminance (a), lb = luminance (b);
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}

// The strongest contrast any pixel of the area has against the area's top-left corner.
double strongestContrast (const juce::Image& image, juce::Rectangle<int> area)
{
    const auto background = image.getPixelAt (area.getX(), area.getY());
    double best = 1.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, contrast (image.getPixelAt (x, y), background));
    return best;
}
} // namespace

TEST (EditorLook, UnlitIconsKeepThreeToOneContrastAgainstTheirBackground)
{
    QuorAudioPluginProcessor processor;
    const auto image = vornix::EditorSnapshot::render (processor);

    // Areas in the 100 % picture; in the default settings all of these are off.
    struct Case { const char* name; juce::Rectangle<int> area; };
    const Case cases[] = {
        { "square (LFO 3)", { 386, 498, 25, 25 } },
        { "saw (LFO 3)", { 388, 533, 21, 23 } },
        { "sync note (LFO 3)", { 464, 479, 25, 25 } },
        { "envelope follower", { 782, 397, 41, 24 } },
        { "drive/vornix link", { 237, 346, 31, 24 } },
    };

    for (const auto& c : cases)
        EXPECT_GE (strongestContrast (image, c.area), 3.0) << c.name;
}

TEST (EditorLook, ASwitchThatIsOnIsFilledAndOneThatIsOffIsNot)
{
    QuorAudioPluginProcessor processor;
    const auto image = vornix::EditorSnapshot::render (processor);

    // Inside each switch, left of its text: the drive stage is on, LFO 3 off.
    const auto driveOn = image.getPixelAt (146 + 4, 300 + 15);
    const auto lfoOff = image.getPixelAt (382 + 3, 435 + 8);
    const auto panel = image.getPixelAt (146 - 4, 300 + 15);

    EXPECT_GE (contrast (driveOn, panel), 1.5) << "an on switch stands out from its panel";
    EXPECT_LT (contrast (lfoOff, image.getPixelAt (382 - 3, 435 + 8)), 1.1) << "an off switch is only its text";
}

TEST_F (EditorFixture, CompareButtonsSitInTheToolBarsFreeStretchOverlappingNothing)
{
    auto& main = *editor->getChildComponent (0);
    auto& compare = get ("compare_view");
    const auto area = main.getLocalArea (&compare, compare.getLocalBounds());
    auto& toolBar = get ("tool_bar");
    EXPECT_TRUE (toolBar.getBounds().contains (area));

    for (auto* child : toolBar.getChildren())
    {
        const bool overlaps = child->isVisible() && main.getLocalArea (child, child->getLocalBounds()).intersects (area);
        EXPECT_FALSE (overlaps) << child->getName();
    }

    for (auto* child : main.getChildren())
    {
        const bool overlaps = child != &compare && child != &toolBar && child->isVisible() && child->getBounds().intersects (area);
        EXPECT_FALSE (overlaps) << child->getName();
    }

    // The buttons switch the instance's slots and light the active one.
    auto& a = findAs<juce::Button> (compare, "compare_a");
    auto& b = findAs<juce::Button> (compare, "compare_b");
    EXPECT_TRUE (a.getToggleState());
    click (b);
    EXPECT_EQ (processor.compareSlots.getActive(), vornix::CompareSlots::Slot::b);
    EXPECT_TRUE (b.getToggleState());
    EXPECT_FALSE (a.getToggleState());

    processor.editHistory.undo();
    EXPECT_TRUE (a.getToggleState());
}

TEST (EditorLook, WindowsTheEditorOpensUseItsGreysNotTheFrameworksBlueGrey)
{
    VornixLookAndFeel lookAndFeel;
    const int ids[] = { juce::AlertWindow::backgroundColourId, juce::ResizableWindow::backgroundColourId,
                        juce::ListBox::backgroundColourId, juce::TextEditor::backgroundColourId,
                        juce::FileBrowserComponent::currentPathBoxBackgroundColourId, juce::TextButton::buttonColourId };

    for (const int id : ids)
    {
        const auto colour = lookAndFeel.findColour (id);
        const bool blueGrey = colour.getSaturation() > 0.08f && colour.getHue() > 0.45f && colour.getHue() < 0.7f;
        EXPECT_FALSE (blueGrey) << std::hex << id << ": " << colour.toDisplayString (true);
    }
}
