// The editor at other sizes than its 858 × 565 design: the layout scales as a
// whole, the size is the instance's (in its state chunk) or the user's default,
// and pictures stay sharp when drawn larger.
#include "EditorFixture.h"
#include "EditorSnapshot.h"
#include "VornixBinaryData.h"
#include "gui/Artwork.h"
#include "gui/PluginEditor.h"
#include "state/EditorScale.h"
#include "state/EditorSettings.h"
#include "state/PresetFile.h"

using namespace vornix::test;

namespace
{
// The user's default lives in the test run's scratch configuration folder; each
// test starts and ends without one.
struct NoDefaultScale
{
    NoDefaultScale() { vornix::EditorSettings::defaultFile().deleteFile(); }
    ~NoDefaultScale() { vornix::EditorSettings::defaultFile().deleteFile(); }
};

QuorAudioPluginEditor& asEditor (juce::AudioProcessorEditor& editor)
{
    return dynamic_cast<QuorAudioPluginEditor&> (editor);
}

// Every component under the main component with its area in editor pixels.
void collectAreas (juce::Component& editor, juce::Component& component, std::vector<std::pair<juce::Component*, juce::Rectangle<int>>>& areas)
{
    for (auto* child : component.getChildren())
    {
        areas.emplace_back (child, editor.getLocalArea (child, child->getLocalBounds()));
        collectAreas (editor, *child, areas);
    }
}

class EditorScaleTest : public EditorHost<::testing::Test>
{
protected:
    void SetUp() override { processor.prepareToPlay (48000.0, 512); }
    void TearDown() override { closeEditor(); }

    NoDefaultScale noDefault;
};
} // namespace

TEST_F (EditorScaleTest, EveryComponentKeepsItsPlaceAndSizeInProportionAtEachStep)
{
    openEditor();
    ASSERT_EQ (editor->getWidth(), 858);
    std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> designed;
    collectAreas (*editor, *editor->getChildComponent (0), designed);
    ASSERT_GT (designed.size(), 100u);

    struct Step { float scale; int width, height; };
    const Step steps[] = { { 0.75f, 644, 424 }, { 1.5f, 1287, 848 }, { 2.0f, 1716, 1130 } };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.scale);
        asEditor (*editor).setUserScale (step.scale);
        EXPECT_EQ (editor->getWidth(), step.width);
        EXPECT_EQ (editor->getHeight(), step.height);
        EXPECT_FLOAT_EQ (processor.editorScale.load(), step.scale);

        for (const auto& [component, area] : designed)
        {
            const auto scaled = editor->getLocalArea (component, component->getLocalBounds());
            const auto expected = area.toFloat() * step.scale;
            // Whole pixels either way: a rounding step at most.
            EXPECT_NEAR (scaled.getX(), expected.getX(), 1.0f) << component->getName();
            EXPECT_NEAR (scaled.getY(), expected.getY(), 1.0f) << component->getName();
            EXPECT_NEAR (scaled.getRight(), expected.getRight(), 1.0f) << component->getName();
            EXPECT_NEAR (scaled.getBottom(), expected.getBottom(), 1.0f) << component->getName();
        }
    }
}

TEST_F (EditorScaleTest, CornerDragsKeepTheAspectRatioWithin75And200Percent)
{
    openEditor();
    EXPECT_TRUE (editor->isResizable());
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);

    struct Case { juce::Rectangle<int> asked; int width, height; };
    const Case cases[] = {
        { { 0, 0, 3000, 3000 }, 1716, 1130 },  // past the largest
        { { 0, 0, 100, 100 }, 644, 424 },      // below the smallest
        { { 0, 0, 1287, 565 }, 1287, 848 },    // wider: the height follows
    };

    for (const auto& c : cases)
    {
        auto bounds = c.asked;
        constrainer->checkBounds (bounds, editor->getBounds(), juce::Desktop::getInstance().getDisplays().getTotalBounds (true),
                                  false, false, true, true);
        editor->setBounds (bounds);
        EXPECT_NEAR (editor->getWidth(), c.width, 1) << c.asked.toString();
        EXPECT_NEAR (editor->getHeight(), c.height, 1) << c.asked.toString();
        EXPECT_NEAR (asEditor (*editor).getUserScale(), (float) c.width / 858.0f, 0.002f);
    }
}

TEST_F (EditorScaleTest, ScaleMenuOffersTheFiveSizesAndTicksTheCurrentOne)
{
    openEditor();
    asEditor (*editor).setUserScale (1.25f);

    std::vector<std::pair<int, bool>> items;
    for (juce::PopupMenu::MenuItemIterator it (asEditor (*editor).createScaleMenu()); it.next();)
        if (! it.getItem().isSectionHeader && it.getItem().itemID != 0)
            items.emplace_back (it.getItem().itemID, it.getItem().isTicked);

    const std::vector<std::pair<int, bool>> expected { { 75, false }, { 100, false }, { 125, true }, { 150, false }, { 200, false } };
    EXPECT_EQ (items, expected);
}

TEST_F (EditorScaleTest, ChosenSizeIsTheDefaultForNewInstancesButNotForRestoredOnes)
{
    openEditor();
    asEditor (*editor).setUserScale (1.5f);
    EXPECT_FLOAT_EQ (vornix::EditorSettings().getDefaultScale(), 1.5f);

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    closeEditor();

    // A new instance opens at the user's default.
    QuorAudioPluginProcessor fresh;
    std::unique_ptr<juce::AudioProcessorEditor> freshEditor (fresh.createEditorIfNeeded());
    EXPECT_EQ (freshEditor->getWidth(), 1287);
    fresh.editorBeingDeleted (freshEditor.get());
    freshEditor.reset();

    // A restored one at the size its chunk holds, whatever the default.
    vornix::EditorSettings().setDefaultScale (0.75f);
    QuorAudioPluginProcessor restored;
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_FLOAT_EQ (restored.editorScale.load(), 1.5f);
    std::unique_ptr<juce::AudioProcessorEditor> restoredEditor (restored.createEditorIfNeeded());
    EXPECT_EQ (restoredEditor->getWidth(), 1287);
    restored.editorBeingDeleted (restoredEditor.get());
}

TEST_F (EditorScaleTest, OldChunkWithoutASizeOpensAt100PercentAndPresetsNeverCarryOne)
{
    // A chunk as written before sizes were stored: the parameters only.
    processor.editorScale.store (2.0f);
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("editorScale"), 2.0);
    xml->removeAttribute ("editorScale");
    juce::MemoryBlock oldChunk;
    juce::AudioProcessor::copyXmlToBinary (*xml, oldChunk);

    vornix::EditorSettings().setDefaultScale (1.25f);
    processor.setStateInformation (oldChunk.getData(), (int) oldChunk.getSize());

    // Saved again before any editor opened, the chunk is the one restored.
    juce::MemoryBlock again;
    processor.getStateInformation (again);
    EXPECT_EQ (again, oldChunk);

    openEditor();
    EXPECT_EQ (editor->getWidth(), 858);

    // Garbage sizes in a chunk are limited, never taken as they are.
    for (const char* value : { "nan", "-3", "40" })
    {
        xml->setAttribute ("editorScale", value);
        juce::MemoryBlock odd;
        juce::AudioProcessor::copyXmlToBinary (*xml, odd);
        processor.setStateInformation (odd.getData(), (int) odd.getSize());
        const float scale = processor.editorScale.load();
        EXPECT_TRUE (scale >= 0.75f && scale <= 2.0f) << value << ": " << scale;
    }

    // The size stays out of the parameter tree, so a saved preset has none.
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    const auto preset = juce::File::createTempFile (".vornix");
    ASSERT_TRUE (vornix::PresetFile::save (processor.parameters, preset).wasOk());
    EXPECT_FALSE (preset.loadFileAsString().contains ("editorScale"));
    preset.deleteFile();
}

TEST (EditorSettings, AMissingOrGarbledFileMeansFullSize)
{
    const NoDefaultScale noDefault;
    const auto file = vornix::EditorSettings::defaultFile();
    EXPECT_FLOAT_EQ (vornix::EditorSettings().getDefaultScale(), 1.0f);

    ASSERT_TRUE (vornix::EditorSettings().setDefaultScale (1.25f));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_FLOAT_EQ (vornix::EditorSettings().getDefaultScale(), 1.25f);

    for (const char* text : { "not xml at all", "<PROPERTIES><VALUE name=\"defaultEditorScale\" val=\"big\"/></PROPERTIES>" })
    {
        ASSERT_TRUE (file.replaceWithText (text));
        EXPECT_FLOAT_EQ (vornix::EditorSettings().getDefaultScale(), 1.0f) << text;
    }
}

// At 200 % a button's picture is the twice-as-large drawing, placed pixel for
// pixel: the snapshot shows exactly that picture over the tool bar's grey.
TEST (EditorSnapshotScale, PicturesAt200PercentAreTheirDoubleSizeDrawings)
{
    const NoDefaultScale noDefault;
    QuorAudioPluginProcessor processor;
    const auto image = vornix::EditorSnapshot::render (processor, 2.0f);
    ASSERT_EQ (image.getWidth(), 1716);
    ASSERT_EQ (image.getHeight(), 1130);
    EXPECT_FLOAT_EQ (processor.editorScale.load(), 0.0f) << "the picture's size is not the instance's";

    // The load button: 24 × 24 at (331, 55) in the tool bar's place.
    const auto doubled = juce::ImageCache::getFromMemory (VornixBinaryData::load_2x_png, VornixBinaryData::load_2x_pngSize);
    const auto single = vornix::artwork::loadIcon();
    ASSERT_EQ (doubled.getWidth(), 48);
    EXPECT_EQ (vornix::artwork::forPhysicalScale (single, 2.0f).getPixelData(), doubled.getPixelData());
    EXPECT_EQ (vornix::artwork::forPhysicalScale (single, 1.0f).getPixelData(), single.getPixelData());

    const auto difference = [&image] (const juce::Image& picture)
    {
        juce::Image expected (juce::Image::RGB, 48, 48, true);
        {
            juce::Graphics g (expected);
            g.fillAll (juce::Colour (0xff383838));
            g.drawImage (picture, 0, 0, 48, 48, 0, 0, picture.getWidth(), picture.getHeight());
        }

        double total = 0.0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
            {
                const auto shown = image.getPixelAt (662 + x, 110 + y);
                const auto wanted = expected.getPixelAt (x, y);
                total += std::abs (shown.getRed() - wanted.getRed()) + std::abs (shown.getGreen() - wanted.getGreen())
                         + std::abs (shown.getBlue() - wanted.getBlue());
            }
        return total / (48.0 * 48.0 * 3.0);
    };

    // Sharpness: the energy of the steps between neighbouring pixels. The same
    // button from a 100 % picture enlarged twice (what a bitmap-scaled editor
    // shows) spreads each edge over more pixels and has clearly less.
    const auto edgeEnergy = [] (const juce::Image& picture, juce::Point<int> origin)
    {
        double energy = 0.0;
        for (int y = 0; y < 47; ++y)
            for (int x = 0; x < 47; ++x)
            {
                const auto at = [&] (int dx, int dy) { return (double) picture.getPixelAt (origin.x + x + dx, origin.y + y + dy).getGreen(); };
                energy += juce::square (at (1, 0) - at (0, 0)) + juce::square (at (0, 1) - at (0, 0));
            }
        return energy;
    };

    QuorAudioPluginProcessor other;
    const auto enlarged = vornix::EditorSnapshot::render (other, 1.0f)
                              .getClippedImage ({ 331, 55, 24, 24 })
                              .rescaled (48, 48, juce::Graphics::highResamplingQuality);

    EXPECT_LT (difference (doubled), 2.0);
    EXPECT_GT (edgeEnergy (image, { 662, 110 }), 1.3 * edgeEnergy (enlarged, { 0, 0 }));
}
