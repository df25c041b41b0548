// The tool bar in an open editor: its controls, the preset box and its list,
// Previous and Next, saving and loading through the real (framework-drawn) file
// chooser and message boxes, and the spread sliders. The preset folders are
// scratch folders named through the override variables.
#include "EditorFixture.h"
#include "state/FactoryPresets.h"
#include "state/PresetFile.h"
#include "PresetFixture.h"
#include "ScopedFileSizeLimit.h"
#include "gui/ToolBarView.h"

using namespace vornix;
using namespace vornix::test;

namespace
{
// Walks the desktop's top-level components from the highest index down and returns the first
// visible one of the given type, or null. Invisible matches are passed over, so the waits below
// treat a hidden dialog as gone.
template <typename Type>
Type* findOnDesktop()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* found = dynamic_cast<Type*> (desktop.getComponent (i)); found != nullptr && found->isVisible())
            return found;
    return nullptr;
}

// Depth-first search in child order: each child is tested before its own descendants, and the
// parent itself is never tested. Returns null when nothing in the subtree matches.
template <typename Type>
Type* findInside (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child))
            return found;
        if (auto* found = findInside<Type> (*child))
            return found;
    }
    return nullptr;
}

// Collects what goes through the framework's logger.
struct LogCapture : juce::Logger
{
    // While one exists, every line sent through the framework's logger lands in lines. The
    // constructor replaces whatever logger was current, and the destructor sets none rather than
    // the earlier one, so keep it within a single test's scope.
    LogCapture() { juce::Logger::setCurrentLogger (this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

// Each test gets the scratch preset folders (directories, root) from PresetFolders and an editor
// over processor from EditorHost. The helpers below work the tool bar through clicks and the
// framework's own dialogs, pumping the message loop so asynchronous callbacks run before anything
// is checked.
class ToolBar : public EditorHost<PresetFolders>
{
protected:
    // The folders come first; then the processor is prepared for stereo at 48 kHz with 512-sample
    // blocks. Tests that need mono call prepare again before reopening.
    void SetUp() override
    {
        PresetFolders::SetUp();
        prepare (juce::AudioChannelSet::stereo());
    }

    // The editor is closed and pending messages are pumped before the folders go, so any dialog it
    // ends and any queued callback run while their files still exist.
    void TearDown() override
    {
        closeEditor();
        pumpMessages (20);
        PresetFolders::TearDown();
    }

    // An ASSERT inside this void helper returns only from the helper, so a failed preparation is
    // reported but the calling test runs on.
    void prepare (const juce::AudioChannelSet& channels)
    {
        ASSERT_TRUE (prepareLayout (processor, channels, 48000.0, 512));
    }

    // Both look up tool bar children by component name, the same names the bounds test checks.
    ToolBarView& toolBar() { return get<ToolBarView> ("tool_bar"); }
    juce::ComboBox& presetBox() { return get<juce::ComboBox> ("preset_box"); }

    // sendNotificationSync makes the box's listener run before this returns, so a test can read
    // the applied values straight after, without pumping.
    void choose (int id) { presetBox().setSelectedId (id, juce::sendNotificationSync); }

    // The chooser the last click opened (the framework's own dialog: no native one runs under test).
    juce::FileChooserDialogBox* openChooser (const juce::String& buttonName)
    {
        // The click only starts the chooser, and the dialog appears on a later message, so the
        // loop is pumped until a visible one is on the desktop. The result is null if that wait
        // gives up, which callers assert against.
        click (get<juce::Button> (buttonName));
        pumpUntil ([] { return findOnDesktop<juce::FileChooserDialogBox>() != nullptr; });
        return findOnDesktop<juce::FileChooserDialogBox>();
    }

    void answerChooser (const juce::String& buttonName, const juce::File& file)
    {
        auto* dialog = openChooser (buttonName);
        ASSERT_NE (dialog, nullptr);
        auto* browser = findInside<juce::FileBrowserComponent> (*dialog);
        ASSERT_NE (browser, nullptr);
        // The full path goes into the browser's file name field, as typing it would.
        // exitModalState (1) then ends the dialog as its confirm button does, and 0 below ends it
        // as Cancel does.
        browser->setFileName (file.getFullPathName());
        dialog->exitModalState (1);
        // Waits for the dialog to leave, then pumps more so the tool bar's result callback, and
        // any message box it opens, have run.
        pumpUntil ([] { return findOnDesktop<juce::FileChooserDialogBox>() == nullptr; });
        pumpMessages (20);
    }

    void cancelChooser (const juce::String& buttonName)
    {
        auto* dialog = openChooser (buttonName);
        ASSERT_NE (dialog, nullptr);
        dialog->exitModalState (0);
        pumpUntil ([] { return findOnDesktop<juce::FileChooserDialogBox>() == nullptr; });
        pumpMessages (20);
    }

    // Waits, with a limit of 500, for an alert to show and returns it or null. shown() turns null
    // into readable failure text rather than a crash.
    static juce::AlertWindow* messageBox()
    {
        pumpUntil ([] { return findOnDesktop<juce::AlertWindow>() != nullptr; }, 500);
        return findOnDesktop<juce::AlertWindow>();
    }

    // Title and text as the box gives them to accessibility clients: "Title. Text".
    static juce::String shown (juce::AlertWindow* box) { return box != nullptr ? box->getDescription() : "(no box)"; }

    static void answer (juce::AlertWindow* box, const juce::String& button)
    {
        ASSERT_NE (box, nullptr);
        // The SafePointer clears itself when the box is deleted, so the wait ends only once the
        // box is really gone, not merely hidden. The failure message names the button that did not
        // close it.
        juce::Component::SafePointer<juce::AlertWindow> answered (box);
        box->triggerButtonClick (button);
        ASSERT_TRUE (pumpUntil ([&] { return answered == nullptr; })) << "the box stayed: " << button;
        pumpMessages (20);
    }

    juce::File savedPreset (const juce::String& name, float drive)
    {
        // A separate processor writes the file, so the processor under test keeps its own values.
        // The name is used as given, with no extension added, so "Lead.VORNIX" stays as it is.
        QuorAudioPluginProcessor other;
        setRaw (other, "drive_parameter", drive);
        const auto file = directories.user.getChildFile (name);
        EXPECT_TRUE (PresetFile::save (other.parameters, file).wasOk());
        return file;
    }

    // Plain value on the 0..100 drive range, not normalised.
    float drive() { return getRaw (processor, "drive_parameter"); }

};
} // namespace

TEST_F (ToolBar, ControlsAreCreatedInOrderWithTheirBoundsAndTooltips)
{
    openEditor();
    // Rows follow child index order, not left-to-right position: the Previous button at x 6 is the
    // second child.
    struct Row { const char* name; int x, y, w, h; const char* tooltip; };
    const Row rows[] = {
        { "preset_box", 40, 0, 216, 24, "Presets" },
        { "nudge_dec", 6, 0, 30, 24, "Previous Preset" },
        { "nudge_inc", 260, 0, 30, 24, "Next Preset" },
        { "oversampling_factor_combo_box", 365, 0, 60, 24, "Oversampling Factor" },
        { "load_Button", 331, 0, 24, 24, "Load" },
        { "save_button", 300, 0, 24, 24, "Save" },
        { "output_volume_slider", 667, 0, 100, 24, "Volume\n" },
        { "stereo_width_right", 818, 0, 40, 24, "Stereo Spread" },
        { "stereo_width_left", 777, 0, 40, 24, "Stereo Spread" },
        { "stereo_width_divider", 817, 2, 1, 20, nullptr },
    };

    auto& bar = toolBar();
    // Asserting the count first keeps getChildComponent (i) below in range.
    ASSERT_EQ (bar.getNumChildComponents(), (int) std::size (rows));
    for (int i = 0; i < (int) std::size (rows); ++i)
    {
        const auto& row = rows[i];
        auto* child = bar.getChildComponent (i);
        EXPECT_EQ (child->getName(), row.name);
        EXPECT_TRUE (child->isVisible()) << row.name;
        EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (row.x, row.y, row.w, row.h)) << row.name;
        // Casting to a reference throws std::bad_cast for a child that is no tooltip client, so
        // the divider, whose row has no tooltip, is never cast.
        if (row.tooltip != nullptr)
        {
            EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient&> (*child).getTooltip(), row.tooltip) << row.name;
        }
    }

    auto& box = presetBox();
    EXPECT_FALSE (box.isTextEditable());
    EXPECT_EQ (box.getJustificationType().getFlags(), juce::Justification::centredLeft);
    EXPECT_EQ (box.getTextWhenNoChoicesAvailable(), "(no choices)");
    EXPECT_EQ (box.findColour (juce::ComboBox::textColourId), juce::Colour (0xc0ffd05b));
    EXPECT_EQ (get<juce::TextButton> ("nudge_dec").getButtonText(), "<");
    EXPECT_EQ (get<juce::TextButton> ("nudge_inc").getButtonText(), ">");
    EXPECT_EQ (get<juce::TextButton> ("nudge_inc").findColour (juce::TextButton::textColourOffId), juce::Colour (0xc0ffd05b));

    auto& factor = get<juce::ComboBox> ("oversampling_factor_combo_box");
    EXPECT_EQ (factor.getNumItems(), 5);
    // Ids run from 1 to 5, and the texts double from x1 to x16 (1 << i for i = 0..4).
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (factor.getItemId (i), i + 1);
        EXPECT_EQ (factor.getItemText (i), "x" + juce::String (1 << i));
    }
    EXPECT_EQ (factor.getTextWhenNothingSelected(), "OF");
    EXPECT_EQ (factor.getTextWhenNoChoicesAvailable(), "x1");

    auto& volume = get<juce::Slider> ("output_volume_slider");
    EXPECT_EQ (volume.getSliderStyle(), juce::Slider::LinearBar);
    EXPECT_EQ (volume.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ ((int) volume.getProperties()["output_volume"], 1);
    EXPECT_EQ (volume.findColour (juce::Slider::thumbColourId), juce::Colour (0xff878787));

    auto& left = get<juce::Slider> ("stereo_width_left");
    auto& right = get<juce::Slider> ("stereo_width_right");
    // The spread pair is told apart by the stereo_width property: -1 on the left slider and 1 on
    // the right. Both share the 0..2 range in steps of 0.01, the parameter's own range.
    EXPECT_EQ ((int) left.getProperties()["stereo_width"], -1);
    EXPECT_EQ ((int) right.getProperties()["stereo_width"], 1);
    EXPECT_EQ (left.getRange(), juce::Range<double> (0.0, 2.0));
    EXPECT_EQ (left.getInterval(), 0.01);
    EXPECT_EQ (left.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (left.findColour (juce::Slider::thumbColourId), juce::Colour (0xa0ffffff));
    EXPECT_EQ (left.findColour (juce::Slider::trackColourId), juce::Colour (0xff808080));  // stereo
    EXPECT_EQ (right.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff555555));
}

TEST_F (ToolBar, BoxListsBuiltInsInstalledAndUserPresetsUnderTheirHeadings)
{
    // One installed (common) file and two user files, created out of sorted order.
    touch (directories.common, "Pad.vornix");
    touch (directories.user, "Lead.vornix");
    touch (directories.user, "Bass.vornix");
    openEditor();

    juce::StringArray shownItems;
    for (juce::PopupMenu::MenuItemIterator it (*presetBox().getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        shownItems.add (item.isSectionHeader ? "[" + item.text + "]" : juce::String (item.itemID) + " " + item.text);
    }
    // The installed preset follows the built-ins under the Factory Presets heading and takes id 8.
    // User presets have their own heading, are sorted (Bass before Lead) and carry numbering on
    // from 9.
    EXPECT_EQ (shownItems.joinIntoString (", "),
               "[Factory Presets], 1 Default, 2 Warm, 3 Warp, 4 Break, 5 Destroy, 6 Thrash, 7 Beat, 8 Pad, "
               "[User Presets], 9 Bass, 10 Lead");
}

TEST_F (ToolBar, OpensNamingTheRememberedPresetWithoutApplyingIt)
{
    openEditor();
    // On a fresh editor nothing is selected; the box shows the remembered preset's name, followed
    // by " * ", as its no-selection text.
    EXPECT_EQ (presetBox().getSelectedId(), 0);
    EXPECT_EQ (presetBox().getTextWhenNothingSelected(), "Default * ");

    // Index 3 is the third list item, Warp (1 Default, 2 Warm, 3 Warp). Reopening must show that
    // name while leaving the drive edit of 42 in place.
    processor.currentPresetIndex = 3;
    setRaw (processor, "drive_parameter", 42.0f);
    openEditor();
    pumpMessages (20);
    EXPECT_EQ (presetBox().getTextWhenNothingSelected(), "Warp * ");
    EXPECT_FLOAT_EQ (drive(), 42.0f);
}

TEST_F (ToolBar, NextAndPreviousStepWrapApplyAndReport)
{
    // A user file whose content is no preset still gets listed, as id 8, making eight items in
    // all.
    touch (directories.user, "Lead.vornix", "not a preset");
    openEditor();
    LogCapture log;

    // Stdout is captured across all four steps and read once at the end; each step prints the id
    // it reached as a Count line.
    testing::internal::CaptureStdout();
    click (get<juce::Button> ("nudge_inc"));
    pumpMessages (20);
    EXPECT_EQ (presetBox().getSelectedId(), 2);
    EXPECT_EQ (processor.currentPresetIndex, 2);
    EXPECT_FLOAT_EQ (drive(), 9.0f); // Warm: 0.3 of 0..100 with skew 0.5 is 100 * 0.3^2
    EXPECT_TRUE (log.lines.contains ("Selected Preset : Warm")) << log.lines.joinIntoString ("|");

    // Previous from 2 goes back to 1.
    click (get<juce::Button> ("nudge_dec"));
    pumpMessages (20);
    click (get<juce::Button> ("nudge_dec")); // from 1 to the last item, the user's file
    pumpMessages (20);
    EXPECT_EQ (presetBox().getSelectedId(), 8);
    click (get<juce::Button> ("nudge_inc")); // and from the last back to 1
    pumpMessages (20);
    EXPECT_EQ (presetBox().getSelectedId(), 1);
    const auto printed = testing::internal::GetCapturedStdout();
    // The counts trace the walk: Next to 2, Previous to 1, Previous wraps to 8, Next wraps to 1.
    EXPECT_EQ (printed, "Count: 2\nCount: 1\nCount: 8\nCount: 1\n");

    // A list item that is no preset changes nothing, yet becomes the current choice.
    setRaw (processor, "drive_parameter", 33.0f);
    // The choice goes through the box's listener like a user's pick. The file fails to load, so
    // drive keeps 33, but the index and the log still record Lead.
    choose (8);
    EXPECT_FLOAT_EQ (drive(), 33.0f);
    EXPECT_EQ (processor.currentPresetIndex, 8);
    EXPECT_TRUE (log.lines.contains ("Selected Preset : Lead"));
}

TEST_F (ToolBar, ListedPresetsLoadFromTheFileTheyWereListedFor)
{
    // One installed preset, so the user's first file has id 9: it must still come
    // from the user's folder. And a name in capitals loads from that very file.
    touch (directories.common, "Organ.vornix", "installed, not a preset");
    // Written through savedPreset, so these user files are real presets, with distinct drive
    // values to tell them apart.
    savedPreset ("Lead.VORNIX", 61.0f);
    savedPreset ("Keys.vornix", 62.0f);
    openEditor();

    const auto& library = toolBar().getPresetLibrary();
    // Seven built-ins, Organ as 8, then Keys as 9 and Lead.VORNIX as 10. Sorting puts Keys first,
    // and the capitalised extension stays in the shown name.
    ASSERT_EQ (library.getNumItems(), 10);
    EXPECT_EQ (library.findById (9)->name, "Keys");
    EXPECT_EQ (library.findById (10)->name, "Lead.VORNIX");

    // Id 9 must resolve to Keys in the user folder, so drive reads 62.
    choose (9);
    EXPECT_FLOAT_EQ (drive(), 62.0f);
    choose (10);
    EXPECT_FLOAT_EQ (drive(), 61.0f);
    EXPECT_EQ (processor.currentPresetIndex, 10);
}

TEST_F (ToolBar, SaveWritesThePresetListsSelectsAndConfirmsIt)
{
    openEditor();
    setRaw (processor, "drive_parameter", 25.0f);

    // The chooser's answer has no extension; the save adds .vornix, which gives the file checked
    // next.
    answerChooser ("save_button", directories.user.getChildFile ("Lead"));
    const auto file = directories.user.getChildFile ("Lead.vornix");
    EXPECT_EQ (shown (messageBox()), "Preset Saved. " + file.getFullPathName());
    answer (messageBox(), "OK");

    ASSERT_TRUE (file.existsAsFile());
    // After OK the new file is listed and chosen: seven built-ins plus this one gives id 8.
    EXPECT_EQ (presetBox().getSelectedId(), 8);
    EXPECT_EQ (presetBox().getText(), "Lead");
    EXPECT_EQ (processor.currentPresetIndex, 8);

    // A separate processor reads the file back, so the check is on what is on disk, not on the
    // editor's processor.
    QuorAudioPluginProcessor reader;
    ASSERT_TRUE (PresetFile::load (reader.parameters, file));
    EXPECT_FLOAT_EQ (getRaw (reader, "drive_parameter"), 25.0f);

    // Upper-case extension accepted as it is; another extension refused with nothing written.
    answerChooser ("save_button", directories.user.getChildFile ("Bass.VORNIX"));
    answer (messageBox(), "OK");
    EXPECT_TRUE (directories.user.getChildFile ("Bass.VORNIX").existsAsFile());

    // Refused extension: the error box appears, and no file of that name exists afterwards.
    answerChooser ("save_button", directories.user.getChildFile ("Lead.txt"));
    EXPECT_EQ (shown (messageBox()),
               "Save Preset Error. Invalid filename extension: .txt\nPreset filename extension should be: .vornix");
    answer (messageBox(), "OK");
    EXPECT_FALSE (directories.user.getChildFile ("Lead.txt").exists());
}

TEST_F (ToolBar, SavingOverAPresetAsksAndKeepsTheOldOneUntilTheNewIsWhole)
{
    const auto file = savedPreset ("Lead.vornix", 11.0f);
    juce::MemoryBlock original;
    ASSERT_TRUE (file.loadFileAsData (original));
    openEditor();
    setRaw (processor, "drive_parameter", 44.0f);

    // Choosing an existing file asks first; No must leave its bytes exactly as they were saved.
    answerChooser ("save_button", file);
    auto* question = messageBox();
    EXPECT_EQ (shown (question), "Save Preset Warning. File already exists, overwrite?\n\n" + file.getFullPathName());
    answer (question, "No");
    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after, original);

    // "Yes", but the write fails half way: the old preset survives and the failure is shown.
    answerChooser ("save_button", file);
    {
        // The limit is in force only while Yes is answered, which is when the write happens, since
        // answer pumps until the box is gone. The ASSERT stops the test if the limit could not be
        // set.
        const ScopedFileSizeLimit fullDisk (512);
        ASSERT_TRUE (fullDisk.isActive());
        answer (messageBox(), "Yes");
    }

    EXPECT_TRUE (shown (messageBox()).startsWith ("Save Preset Error. Could not write the preset file: ")) << shown (messageBox());
    answer (messageBox(), "OK");
    juce::MemoryBlock afterFailure;
    ASSERT_TRUE (file.loadFileAsData (afterFailure));
    EXPECT_EQ (afterFailure, original);
    // Hidden files are counted too, so a temporary file left beside the preset would make this 2.
    EXPECT_EQ (directories.user.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // Without the limit, the same overwrite succeeds: Yes, then OK on the confirmation, and the
    // file now holds 44.
    answerChooser ("save_button", file);
    answer (messageBox(), "Yes");
    answer (messageBox(), "OK");
    QuorAudioPluginProcessor reader;
    ASSERT_TRUE (PresetFile::load (reader.parameters, file));
    EXPECT_FLOAT_EQ (getRaw (reader, "drive_parameter"), 44.0f);
}

TEST_F (ToolBar, LoadAppliesOnlyTheChosenFile)
{
    savedPreset ("Lead.vornix", 10.0f);
    // A second folder outside the preset folders, holding a file that shares the listed user
    // preset's name but has drive 70.
    const auto elsewhere = root.getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    QuorAudioPluginProcessor other;
    setRaw (other, "drive_parameter", 70.0f);
    const auto chosen = elsewhere.getChildFile ("Lead.vornix");
    ASSERT_TRUE (PresetFile::save (other.parameters, chosen).wasOk());
    openEditor();

    // A file from another folder that shares a listed preset's name: only the chosen file applies.
    answerChooser ("load_Button", chosen);
    // The extra pumping gives the load callback time to apply.
    pumpMessages (50);
    EXPECT_FLOAT_EQ (drive(), 70.0f);
    // Matching is by file, not by name: the outside file selects nothing, and the box's
    // no-selection text shows just its name.
    EXPECT_EQ (presetBox().getSelectedId(), 0);
    EXPECT_EQ (presetBox().getTextWhenNothingSelected(), "Lead");

    // The listed file itself is selected in the box, and applied once.
    answerChooser ("load_Button", directories.user.getChildFile ("Lead.vornix"));
    pumpMessages (50);
    EXPECT_FLOAT_EQ (drive(), 10.0f);
    // The listed file is matched to its entry, 8, and its drive of 10 replaces 70.
    EXPECT_EQ (presetBox().getSelectedId(), 8);
    EXPECT_EQ (processor.currentPresetIndex, 8);
}

TEST_F (ToolBar, LoadRefusesFilesThatAreNotPresets)
{
    const auto bad = touch (directories.user, "Words.vornix", "just words");
    openEditor();
    setRaw (processor, "drive_parameter", 12.0f);

    // The file is listed for its extension, but its content is only words, so loading shows the
    // error box with its path and drive stays 12.
    answerChooser ("load_Button", bad);
    EXPECT_EQ (shown (messageBox()), "Load Preset Error. Invalid Vornix preset file: " + bad.getFullPathName());
    answer (messageBox(), "OK");
    EXPECT_FLOAT_EQ (drive(), 12.0f);
}

TEST_F (ToolBar, CancellingLoadKeepsTheEditsBeingMade)
{
    savedPreset ("Lead.vornix", 10.0f);
    openEditor();
    choose (8);
    ASSERT_FLOAT_EQ (drive(), 10.0f);
    setRaw (processor, "drive_parameter", 55.0f); // an unsaved edit

    // Cancel must leave the unsaved edit, the selection and the index as they were.
    cancelChooser ("load_Button");
    pumpMessages (50);
    EXPECT_FLOAT_EQ (drive(), 55.0f);
    EXPECT_EQ (presetBox().getSelectedId(), 8);
    EXPECT_EQ (processor.currentPresetIndex, 8);
}

TEST_F (ToolBar, ClosingTheEditorEndsItsChooserAndMessageBoxWithoutEffect)
{
    const auto preset = savedPreset ("Lead.vornix", 10.0f);
    openEditor();
    setRaw (processor, "drive_parameter", 55.0f);

    // A chooser with a preset already picked, then the host closes the editor.
    auto* dialog = openChooser ("load_Button");
    ASSERT_NE (dialog, nullptr);
    // The preset is typed in but not confirmed. Closing the editor must end the dialog without
    // applying the pending choice.
    findInside<juce::FileBrowserComponent> (*dialog)->setFileName (preset.getFullPathName());
    closeEditor();
    pumpMessages (50);
    EXPECT_EQ (findOnDesktop<juce::FileChooserDialogBox>(), nullptr);
    EXPECT_FLOAT_EQ (drive(), 55.0f);

    // An overwrite question left open: it closes with the editor and writes nothing.
    openEditor();
    juce::MemoryBlock before;
    ASSERT_TRUE (preset.loadFileAsData (before));
    // The overwrite question for the existing preset is left unanswered.
    answerChooser ("save_button", preset);
    ASSERT_NE (messageBox(), nullptr);
    closeEditor();
    pumpMessages (50);
    // Closing the editor removes the box, and the file's bytes still match those read before.
    EXPECT_EQ (findOnDesktop<juce::AlertWindow>(), nullptr);
    juce::MemoryBlock after;
    ASSERT_TRUE (preset.loadFileAsData (after));
    EXPECT_EQ (after, before);
}

TEST_F (ToolBar, SpreadSlidersMirrorEachOtherAndTheParameter)
{
    openEditor();
    auto& left = get<juce::Slider> ("stereo_width_left");
    auto& right = get<juce::Slider> ("stereo_width_right");

    // The left slider shows 2 minus the parameter, and the right shows the parameter itself: left
    // 0.3 gives right 1.7 and a parameter of 1.7.
    left.setValue (0.3, juce::sendNotificationSync);
    pumpMessages (30);
    EXPECT_NEAR (right.getValue(), 1.7, 1.0e-6);
    EXPECT_FLOAT_EQ (getRaw (processor, "stereo_width_parameter"), 1.7f);

    // A host write of 0.4 reaches the left slider as 2 - 0.4 = 1.6 once the message loop runs.
    setRaw (processor, "stereo_width_parameter", 0.4f); // from the host
    pumpMessages (30);
    EXPECT_NEAR (left.getValue(), 1.6, 1.0e-6);
}

TEST_F (ToolBar, OpeningTheEditorKeepsTheSavedSpreadAndGreysItForMono)
{
    setRaw (processor, "stereo_width_parameter", 1.6f);
    openEditor();
    pumpMessages (30);
    EXPECT_FLOAT_EQ (getRaw (processor, "stereo_width_parameter"), 1.6f);
    EXPECT_TRUE (get<juce::Slider> ("stereo_width_left").isEnabled());
    // With 1.6 saved, the left slider opens at 2 - 1.6 = 0.4; opening must not rewrite the
    // parameter.
    EXPECT_NEAR (get<juce::Slider> ("stereo_width_left").getValue(), 0.4, 1.0e-6);

    closeEditor();
    // The processor is re-prepared for mono between editors. The saved 1.6 must survive, and both
    // sliders open disabled with all three colours set to the same value.
    prepare (juce::AudioChannelSet::mono());
    openEditor();
    pumpMessages (30);
    EXPECT_FLOAT_EQ (getRaw (processor, "stereo_width_parameter"), 1.6f);
    for (const char* name : { "stereo_width_left", "stereo_width_right" })
    {
        auto& slider = get<juce::Slider> (name);
        EXPECT_FALSE (slider.isEnabled()) << name;
        for (auto id : { juce::Slider::backgroundColourId, juce::Slider::thumbColourId, juce::Slider::trackColourId })
            EXPECT_EQ (slider.findColour (id), juce::Colour (0xff696969)) << name;
    }
}

TEST_F (ToolBar, OversamplingBoxSetsTheFactorAndFollowsTheParameter)
{
    openEditor();
    auto& factor = get<juce::ComboBox> ("oversampling_factor_combo_box");
    // Box ids are the oversampling index plus one, so a fresh processor selects 1.
    EXPECT_EQ (factor.getSelectedId(), 1);

    // Id 4 sets index 3 and a parameter value of 3, synchronously.
    factor.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (processor.oversamplingIndex, 3);
    EXPECT_FLOAT_EQ (getRaw (processor, "oversampling_parameter"), 3.0f);

    // In the other direction, a parameter value of 1 selects id 2 once messages are pumped.
    setRaw (processor, "oversampling_parameter", 1.0f);
    pumpMessages (30);
    EXPECT_EQ (factor.getSelectedId(), 2);
    EXPECT_EQ (processor.oversamplingIndex, 1);
}
