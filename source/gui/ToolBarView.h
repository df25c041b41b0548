#pragma once

#include "state/PresetDirectories.h"
#include "state/PresetLibrary.h"
#include "gui/Panel.h"
#include "gui/StereoWidthDivider.h"

#include <juce_audio_processors/juce_audio_processors.h>

class QuorAudioPluginProcessor;

// The strip under the title: the preset browser (box, previous and next, save
// and load), the oversampling factor, the output volume and the two mirrored
// stereo spread sliders. It owns its file chooser and any message box it shows,
// so neither can call back into a tool bar that the closing editor destroyed.
class ToolBarView : public Panel,
                    public juce::ComboBox::Listener,
                    public juce::Button::Listener,
                    public juce::Slider::Listener
{
public:
    ToolBarView (QuorAudioPluginProcessor&, juce::AudioProcessorValueTreeState&);
    ~ToolBarView() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;

    // Lists both preset folders again into the box; selects nothing and applies nothing.
    void refreshPresetList();

    const vornix::PresetDirectories& getPresetDirectories() const noexcept { return directories; }
    const vornix::PresetLibrary& getPresetLibrary() const noexcept { return library; }

private:
    void savePresetToFile (const juce::Array<juce::File>& chosen);
    void loadPresetFromFile (const juce::Array<juce::File>& chosen);
    void writePreset (const juce::File& target);
    void showInList (const juce::File& file);
    void launchChooser (const juce::String& title, int flags, void (ToolBarView::*completion) (const juce::Array<juce::File>&));
    void showMessageBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                         const juce::StringArray& buttons = {}, std::function<void (int)> onResult = {});

    QuorAudioPluginProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;

    vornix::PresetDirectories directories;
    vornix::PresetLibrary library;
    int presetIndex = 1;

    std::unique_ptr<juce::ComboBox> presetBox;
    std::unique_ptr<juce::TextButton> previousButton;
    std::unique_ptr<juce::TextButton> nextButton;
    std::unique_ptr<juce::ComboBox> oversamplingBox;
    std::unique_ptr<juce::ImageButton> loadButton;
    std::unique_ptr<juce::ImageButton> saveButton;
    std::unique_ptr<juce::Slider> volumeSlider;
    std::unique_ptr<juce::Slider> stereoRight;
    std::unique_ptr<juce::Slider> stereoLeft;
    std::unique_ptr<StereoWidthDivider> stereoDivider;

    // Declared after the controls they bind, so they are destroyed first.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> oversamplingAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> stereoAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> volumeAttachment;

    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<juce::AlertWindow> messageBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolBarView)
};
