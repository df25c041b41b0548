/*
 * Builds and runs the tool bar: the preset box with previous and next buttons, load and save
 * buttons, the oversampling box, the output volume bar and a stereo spread made of two mirrored
 * halves. Presets come from a library rebuilt from the preset directories; a factory item is
 * applied by its index and any other item loaded from its file, each as one step of the
 * processor's edit history. Each click and preset box change first reads the processor's current
 * preset index into presetIndex and stores it back at the end, so the remembered preset outlives
 * the editor. File choosers and message boxes are owned by the tool bar and complete through safe
 * pointers, so a completion arriving after it is gone does nothing.
 */
#include "gui/ToolBarView.h"

#include "state/FactoryPresets.h"
#include "PluginProcessor.h"
#include "state/PresetFile.h"
#include "gui/Artwork.h"

#include <cstdio>

namespace
{
constexpr juce::uint32 presetTextColour = 0xc0ffd05b;

// The same image at full opacity with no overlay for normal, hover and pressed, so the picture
// does not change when hovered or pressed.
void setButtonImage (juce::ImageButton& button, const juce::Image& image)
{
    const juce::Colour none (0x00000000);
    button.setImages (false, true, false, image, 1.0f, none, image, 1.0f, none, image, 1.0f, none, 0.0f);
}

void setSpreadColours (juce::Slider& slider, juce::uint32 background, juce::uint32 thumb, juce::uint32 track)
{
    slider.setColour (juce::Slider::backgroundColourId, juce::Colour (background));
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (thumb));
    slider.setColour (juce::Slider::trackColourId, juce::Colour (track));
}
} // namespace

ToolBarView::ToolBarView (QuorAudioPluginProcessor& processorToUse, juce::AudioProcessorValueTreeState& parametersToUse)
    : processor (processorToUse), parameters (parametersToUse), directories (vornix::PresetDirectories::current())
{
    // Each row holds a reference to the member pointer, so addBox creates the box in that member.
    struct BoxRow
    {
        std::unique_ptr<juce::ComboBox>& box;
        const char* name;
        const char* tooltip;
        const char* textWhenNothingSelected;
        const char* textWhenNoChoices;
        juce::StringArray items;
    };

    juce::StringArray presetNames;
    for (const auto* name : vornix::FactoryPresets::names())
        presetNames.add (name);

    const BoxRow boxRows[] = {
        { presetBox, "preset_box", "Presets", "", "(no choices)", presetNames },
        { oversamplingBox, "oversampling_factor_combo_box", "Oversampling Factor", "OF", "x1", { "x1", "x2", "x4", "x8", "x16" } },
    };

    struct TextButtonRow
    {
        std::unique_ptr<juce::TextButton>& button;
        const char* name;
        const char* tooltip;
        const char* text;
    };

    const TextButtonRow stepRows[] = {
        { previousButton, "nudge_dec", "Previous Preset", "<" },
        { nextButton, "nudge_inc", "Next Preset", ">" },
    };

    struct ImageButtonRow
    {
        std::unique_ptr<juce::ImageButton>& button;
        const char* name;
        const char* tooltip;
        juce::Image image;
    };

    const ImageButtonRow fileRows[] = {
        { loadButton, "load_Button", "Load", vornix::artwork::loadIcon() },
        { saveButton, "save_button", "Save", vornix::artwork::saveIcon() },
    };

    auto addBox = [this] (const BoxRow& row)
    {
        row.box = std::make_unique<juce::ComboBox> (row.name);
        addAndMakeVisible (*row.box);
        row.box->setTooltip (TRANS (row.tooltip));
        row.box->setEditableText (false);
        row.box->setJustificationType (juce::Justification::centredLeft);
        row.box->setTextWhenNothingSelected (TRANS (row.textWhenNothingSelected));
        row.box->setTextWhenNoChoicesAvailable (TRANS (row.textWhenNoChoices));
        for (int i = 0; i < row.items.size(); ++i)
            row.box->addItem (TRANS (row.items[i]), i + 1);
        row.box->addListener (this);
    };

    addBox (boxRows[0]);

    for (const auto& row : stepRows)
    {
        row.button = std::make_unique<juce::TextButton> (row.name);
        addAndMakeVisible (*row.button);
        row.button->setTooltip (TRANS (row.tooltip));
        row.button->setButtonText (TRANS (row.text));
        row.button->addListener (this);
        row.button->setColour (juce::TextButton::textColourOffId, juce::Colour (presetTextColour));
    }
    // The previous button is placed only here; resized never moves it.
    previousButton->setBounds (6, 0, 30, 24);

    addBox (boxRows[1]);

    for (const auto& row : fileRows)
    {
        row.button = std::make_unique<juce::ImageButton> (row.name);
        addAndMakeVisible (*row.button);
        row.button->setTooltip (TRANS (row.tooltip));
        row.button->setButtonText ({});
        row.button->addListener (this);
        setButtonImage (*row.button, row.image);
    }

    const std::pair<int, juce::uint32> volumeColours[] = {
        { juce::Slider::backgroundColourId, 0xff212121 },
        { juce::Slider::thumbColourId, 0xff878787 },
        { juce::Slider::trackColourId, 0x50ffffff },
        { juce::Slider::rotarySliderFillColourId, 0xff181f22 },
        { juce::Slider::rotarySliderOutlineColourId, 0xff263238 },
        { juce::Slider::textBoxTextColourId, 0x00008000 },
        { juce::Slider::textBoxBackgroundColourId, 0xff263238 },
        { juce::Slider::textBoxHighlightColourId, 0x0042a2c8 },
        { juce::Slider::textBoxOutlineColourId, 0x008e989b },
    };

    volumeSlider = std::make_unique<juce::Slider> ("output_volume_slider");
    addAndMakeVisible (*volumeSlider);
    volumeSlider->setTooltip (TRANS ("Volume\n"));
    volumeSlider->setSliderStyle (juce::Slider::LinearBar);
    volumeSlider->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    for (const auto& [colourId, argb] : volumeColours)
        volumeSlider->setColour (colourId, juce::Colour (argb));
    volumeSlider->addListener (this);

    // The two halves of the spread; only the left one, bound to no parameter, sets its own range.
    struct SpreadRow
    {
        std::unique_ptr<juce::Slider>& slider;
        const char* name;
        juce::uint32 track;
    };

    const SpreadRow spreadRows[] = {
        { stereoRight, "stereo_width_right", 0x50ffffff },
        { stereoLeft, "stereo_width_left", 0xffffffff },
    };

    for (const auto& row : spreadRows)
    {
        row.slider = std::make_unique<juce::Slider> (row.name);
        addAndMakeVisible (*row.slider);
        row.slider->setTooltip (TRANS ("Stereo Spread"));
        row.slider->setSliderStyle (juce::Slider::LinearHorizontal);
        row.slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        setSpreadColours (*row.slider, 0xff212121, 0xa0ffffff, row.track);
        row.slider->addListener (this);
    }
    // 0 to 2 in steps of 0.01; the left half always shows 2 minus the right, so right 0.7 gives
    // left 1.3.
    stereoLeft->setRange (0.0, 2.0, 0.01);

    stereoDivider = std::make_unique<StereoWidthDivider>();
    addAndMakeVisible (*stereoDivider);
    stereoDivider->setName ("stereo_width_divider");

    // The look and feel draws the two halves as mirror images; the sign tells them apart.
    stereoLeft->getProperties().set ("stereo_width", -1);
    stereoRight->getProperties().set ("stereo_width", 1);
    // Uses the right slider's value before its attachment exists; once it is attached,
    // sliderValueChanged keeps the halves mirrored.
    stereoLeft->setValue (2.0 - stereoRight->getValue(), juce::sendNotificationAsync);

    // Opening the editor writes no parameter: the spread the project saved stays as it was.

    volumeSlider->getProperties().set ("output_volume", 1);
    // The value pops up inside the tool bar while the bar is dragged, not on hover.
    volumeSlider->setPopupDisplayEnabled (true, false, this, 2000);

    // Filled before the remembered index is looked up, since findById searches the library this
    // rebuild loads.
    refreshPresetList();

    // Until a choice is made the box names the preset chosen last, marked as not reapplied.
    const int remembered = processor.currentPresetIndex.load (std::memory_order_relaxed);
    // An index the library does not hold, such as 0, leaves the box's placeholder text as it was.
    if (const auto* item = library.findById (remembered))
        presetBox->setTextWhenNothingSelected (item->name + " * ");

    // The combo box attachment selects the item whose ID is the parameter's index plus 1, matching
    // the IDs added above.
    oversamplingAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (parameters, vornix::ids::oversampling, *oversamplingBox);
    stereoAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, vornix::ids::stereoWidth, *stereoRight);
    volumeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, vornix::ids::outputVolume, *volumeSlider);

    // A single channel has no spread: the sliders are greyed out and locked, and the
    // parameter keeps its value for when the track is stereo again.
    const int channels = processor.processChannels.load (std::memory_order_relaxed);
    // A channel count other than 1 or 2 leaves the spread colours and enabled state as they were
    // built.
    if (channels == 1)
    {
        for (auto* slider : { stereoLeft.get(), stereoRight.get() })
        {
            setSpreadColours (*slider, 0xff696969, 0xff696969, 0xff696969);
            slider->setEnabled (false);
        }
    }
    else if (channels == 2)
    {
        for (auto* slider : { stereoLeft.get(), stereoRight.get() })
        {
            slider->setColour (juce::Slider::backgroundColourId, juce::Colour (0xff555555));
            slider->setColour (juce::Slider::trackColourId, juce::Colour (0xff808080));
            slider->setEnabled (true);
        }
    }

    presetIndex = remembered;
}

ToolBarView::~ToolBarView()
{
    // The chooser and the box go first: neither may finish into a half-destroyed tool bar.
    fileChooser.reset();
    messageBox.reset();

    // Released before the components they are attached to are destroyed.
    oversamplingAttachment.reset();
    stereoAttachment.reset();
    volumeAttachment.reset();
}

void ToolBarView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff383838));
}

void ToolBarView::resized()
{
    const int w = getWidth();

    // The left group keeps fixed x positions while the right group follows the width; at w = 600
    // the left half spans 519 to 559, the divider sits at 559 and the right half spans 560 to 600.
    presetBox->setBounds (40, 0, 216, 24);
    nextButton->setBounds (260, 0, 30, 24);
    oversamplingBox->setBounds (365, 0, 60, 24);
    loadButton->setBounds (331, 0, 24, 24);
    saveButton->setBounds (300, 0, 24, 24);
    volumeSlider->setBounds (w - 191, 0, 100, 24);
    stereoRight->setBounds (w - 40, 0, 40, 24);
    stereoLeft->setBounds (w - 81, 0, 40, 24);
    stereoDivider->setBounds (w - 41, 2, 1, 20);
}

void ToolBarView::sliderValueChanged (juce::Slider* slider)
{
    // Each half sets the other to 2 minus its own value; the echo ends because the value set back
    // is the one already held, so no further change is sent. Right 0.5 gives left 1.5, which gives
    // right 0.5 again.
    if (slider == stereoRight.get())
        stereoLeft->setValue (2.0 - stereoRight->getValue(), juce::sendNotificationAsync);
    else if (slider == stereoLeft.get())
        stereoRight->setValue (2.0 - stereoLeft->getValue(), juce::sendNotificationAsync);
}

void ToolBarView::buttonClicked (juce::Button* button)
{
    // A click that changes no preset, such as load or save, therefore stores back the same index.
    presetIndex = processor.currentPresetIndex.load (std::memory_order_relaxed);

    if (button == previousButton.get() || button == nextButton.get())
    {
        const int count = library.getNumItems();
        const int id = button == previousButton.get() ? vornix::PresetLibrary::previousId (presetIndex, count)
                                                      : vornix::PresetLibrary::nextId (presetIndex, count);
        // The ID is selected at once but applied later, when the asynchronous change reaches
        // comboBoxChanged.
        presetBox->setSelectedId (id, juce::sendNotificationAsync);
        presetIndex = presetBox->getSelectedId();
        std::printf ("Count: %d\n", presetIndex);
        std::fflush (stdout);
    }
    else if (button == loadButton.get())
    {
        // The completion member runs later, only if the tool bar still exists when the chooser
        // finishes.
        launchChooser (TRANS ("Load Preset"), juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                       &ToolBarView::loadPresetFromFile);
    }
    else if (button == saveButton.get())
    {
        launchChooser (TRANS ("Save Preset"), juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                       &ToolBarView::savePresetToFile);
    }

    processor.currentPresetIndex.store (presetIndex, std::memory_order_relaxed);
}

void ToolBarView::comboBoxChanged (juce::ComboBox* box)
{
    presetIndex = processor.currentPresetIndex.load (std::memory_order_relaxed);

    if (box == presetBox.get())
    {
        const int id = presetBox->getSelectedId();
        const auto* item = library.findById (id);

        // A preset load is one step of the edit history, however many parameters it moves.
        if (item != nullptr && item->section == vornix::PresetLibrary::Section::factory)
        {
            processor.editHistory.recordAsOneStep ([&] { vornix::FactoryPresets::apply (item->factoryIndex, processor); });
            presetIndex = id;
        }

        juce::Logger::writeToLog ("Selected Preset : " + (item != nullptr ? item->name : juce::String()));

        // From the very file the item was listed for; a file that is no preset changes nothing.
        if (item != nullptr && item->section != vornix::PresetLibrary::Section::factory)
        {
            processor.editHistory.recordAsOneStep ([&] { vornix::PresetFile::load (parameters, item->file); });
            presetIndex = id;
        }
    }
    else if (box == oversamplingBox.get())
    {
        // ID 3 (x4) stores index 2; 0 (nothing selected) and any ID above the number of factors
        // are ignored.
        const int id = oversamplingBox->getSelectedId();
        if (id >= 1 && id <= QuorAudioPluginProcessor::numOversamplingFactors)
            processor.oversamplingIndex.store (id - 1, std::memory_order_relaxed);
    }

    processor.currentPresetIndex.store (presetIndex, std::memory_order_relaxed);
}

void ToolBarView::refreshPresetList()
{
    // Quietly: rebuilding the list must not apply whatever ends up selected.
    presetBox->clear (juce::dontSendNotification);
    // Rescans the directories, so files added or removed since the last refresh show up.
    library.refresh (directories);

    const auto& items = library.getItems();
    auto item = items.begin();

    presetBox->addSectionHeading (TRANS (vornix::PresetLibrary::factoryHeading));
    // Items before the first user item go under the factory heading, translated only if they are
    // factory items; the user loop below continues from the same iterator, so every later item
    // lands under the user heading.
    for (; item != items.end() && item->section != vornix::PresetLibrary::Section::user; ++item)
        presetBox->addItem (item->section == vornix::PresetLibrary::Section::factory ? TRANS (item->name) : item->name, item->id);

    presetBox->setColour (juce::ComboBox::textColourId, juce::Colour (presetTextColour));

    presetBox->addSectionHeading (TRANS (vornix::PresetLibrary::userHeading));
    for (; item != items.end(); ++item)
        presetBox->addItem (item->name, item->id);
}

void ToolBarView::launchChooser (const juce::String& title, int flags, void (ToolBarView::*completion) (const juce::Array<juce::File>&))
{
    // Created so the chooser can open in the user directory; if creation fails, the chooser is
    // still launched.
    if (! directories.user.isDirectory())
        directories.user.createDirectory();

    fileChooser = std::make_unique<juce::FileChooser> (title, directories.user, "*" + juce::String (vornix::PresetFile::extension), true);

    // The chooser dies with the tool bar and takes its callback with it; the safe
    // pointer covers a completion already on its way when that happens.
    fileChooser->launchAsync (flags, [safe = juce::Component::SafePointer<ToolBarView> (this), completion] (const juce::FileChooser& chooser)
    {
        if (auto* self = safe.getComponent())
            (self->*completion) (chooser.getResults());
    });

    // The framework's own chooser window (where no desktop dialog is installed)
    // wears the editor's look rather than the default one.
    auto& desktop = juce::Desktop::getInstance();
    // Walks the desktop components from last to first, giving the editor's look to every file
    // chooser dialog found.
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        if (auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
        {
            dialog->setLookAndFeel (&getLookAndFeel());
            dialog->setBackgroundColour (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
        }
    }
}

void ToolBarView::savePresetToFile (const juce::Array<juce::File>& chosen)
{
    // Cancelling yields no file; more than one file is ignored as well.
    if (chosen.size() != 1)
        return;

    juce::File target;
    // resolveSaveTarget fills target; on failure its message is shown and nothing is written.
    if (const auto resolved = vornix::PresetFile::resolveSaveTarget (chosen.getFirst(), target); resolved.failed())
    {
        showMessageBox (juce::MessageBoxIconType::WarningIcon, TRANS ("Save Preset Error"), resolved.getErrorMessage());
        return;
    }

    if (target.getFullPathName().isNotEmpty() && target.exists())
    {
        // The old file stays until the new one is complete; see writePreset.
        showMessageBox (juce::MessageBoxIconType::WarningIcon, TRANS ("Save Preset Warning"),
                        TRANS ("File already exists, overwrite?") + "\n\n" + target.getFullPathName(),
                        { TRANS ("Yes"), TRANS ("No") },
                        [this, target] (int answer)
                        {
                            // Only the first button, Yes, answers 1. showMessageBox calls this
                            // only while the tool bar still exists, so capturing this holds.
                            if (answer == 1)
                                writePreset (target);
                        });
        return;
    }

    writePreset (target);
}

void ToolBarView::writePreset (const juce::File& target)
{
    // On failure the error is shown and the preset list is not rebuilt.
    if (const auto written = vornix::PresetFile::save (parameters, target); written.failed())
    {
        showMessageBox (juce::MessageBoxIconType::WarningIcon, TRANS ("Save Preset Error"), written.getErrorMessage());
        return;
    }

    // Rebuilt so the new file becomes an item that showInList can select.
    refreshPresetList();
    showInList (target);
    showMessageBox (juce::MessageBoxIconType::InfoIcon, TRANS ("Preset Saved"), target.getFullPathName());
}

void ToolBarView::loadPresetFromFile (const juce::Array<juce::File>& chosen)
{
    // Cancelled: nothing changes, least of all the settings being edited.
    if (chosen.size() != 1)
        return;

    const auto& file = chosen.getFirst();
    bool loaded = false;
    // The load and every parameter it moves form one step of the edit history; loaded is set
    // inside the recorded function.
    processor.editHistory.recordAsOneStep ([&] { loaded = vornix::PresetFile::load (parameters, file); });
    if (! loaded)
    {
        showMessageBox (juce::MessageBoxIconType::WarningIcon, TRANS ("Load Preset Error"),
                        vornix::PresetFile::invalidPresetMessage (file));
        return;
    }

    refreshPresetList();
    showInList (file);
}

void ToolBarView::showInList (const juce::File& file)
{
    // The file just saved or loaded is already applied. Selecting its own item (and
    // never another item of the same name) must not apply anything again.
    if (const auto* item = library.findByFile (file))
    {
        // No notification, so comboBoxChanged does not run and apply the file a second time.
        presetBox->setSelectedId (item->id, juce::dontSendNotification);
        presetIndex = item->id;
        processor.currentPresetIndex.store (presetIndex, std::memory_order_relaxed);
        return;
    }

    // A file the library does not list leaves nothing selected and shows its name as the
    // placeholder; presetIndex and the processor's stored index stay as they were.
    presetBox->setSelectedId (0, juce::dontSendNotification);
    presetBox->setTextWhenNothingSelected (file.getFileNameWithoutExtension());
}

void ToolBarView::showMessageBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                  const juce::StringArray& buttons, std::function<void (int)> onResult)
{
    // An empty button list gives a single OK button; missing entries of buttons read as empty
    // strings.
    const int numButtons = juce::jmax (1, buttons.size());
    const auto firstButton = buttons.isEmpty() ? TRANS ("OK") : buttons[0];

    // Owned here rather than by the modal manager, so closing the editor closes it too.
    messageBox.reset (getLookAndFeel().createAlertWindow (title, message, firstButton, buttons[1], buttons[2], icon, numButtons, nullptr));
    auto* box = messageBox.get();
    box->setLookAndFeel (&getLookAndFeel());

    // The modal manager is told not to delete the box, since messageBox owns it.
    box->enterModalState (true, juce::ModalCallbackFunction::create ([safe = juce::Component::SafePointer<ToolBarView> (this), box, onResult] (int result)
    {
        auto* self = safe.getComponent();
        if (self == nullptr)
            return;

        // The box is released only if it is still the one held, so a newer box that replaced it
        // stays open.
        if (self->messageBox.get() == box)
            self->messageBox.reset();

        // Runs after the box is released, so onResult may open another box.
        if (onResult)
            onResult (result);
    }), false);
}
