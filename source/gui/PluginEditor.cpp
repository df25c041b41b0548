#include "gui/PluginEditor.h"

#include "state/EditorScale.h"
#include "state/EditorSettings.h"

namespace
{
    // A right-click there is on the editor's background (the views included), not on one of its controls.
    bool isBackground (const juce::Component* component)
    {
        for (auto* c = component; c != nullptr; c = c->getParentComponent())
        {
            const auto* slider = dynamic_cast<const juce::Slider*> (c);
            if (dynamic_cast<const juce::Button*> (c) != nullptr || (slider != nullptr && ValueText::find (*slider) != nullptr)
                || dynamic_cast<const juce::ComboBox*> (c) != nullptr || dynamic_cast<const juce::TextEditor*> (c) != nullptr)
                return false;
        }

        return true;
    }
} // namespace

QuorAudioPluginEditor::QuorAudioPluginEditor (QuorAudioPluginProcessor& processorToUse, juce::AudioProcessorValueTreeState& state)
    : juce::AudioProcessorEditor (processorToUse), processor (processorToUse)
{
    setLookAndFeel (&lookAndFeel);

    mainComponent = std::make_unique<MainComponent> (processor, state);
    mainComponent->setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (*mainComponent);
    mainComponent->setBounds (0, 0, editorWidth, editorHeight);
    mainComponent->addMouseListener (this, true);

    controlBehaviour = std::make_unique<ControlBehaviour> (*mainComponent, processor);

    // Ctrl+Z and friends reach the editor from whichever control was clicked last.
    setWantsKeyboardFocus (true);

    const float instanceScale = processor.editorScale.load (std::memory_order_relaxed);
    if (instanceScale > 0.0f)
        userScale = vornix::EditorScale::limit (instanceScale);
    else if (instanceScale == vornix::EditorScale::restoredWithoutSize)
        userScale = 1.0f;
    else
        userScale = vornix::EditorSettings().getDefaultScale();
    processor.editorScale.store (userScale, std::memory_order_relaxed);
    openedScale = userScale;

    setResizable (true, true);
    setResizeLimits (juce::roundToInt (editorWidth * vornix::EditorScale::minimum),
                     juce::roundToInt (editorHeight * vornix::EditorScale::minimum),
                     juce::roundToInt (editorWidth * vornix::EditorScale::maximum),
                     juce::roundToInt (editorHeight * vornix::EditorScale::maximum));
    getConstrainer()->setFixedAspectRatio ((double) editorWidth / (double) editorHeight);
    // The limits above may already have resized the editor; the opening size is the one chosen.
    userScale = openedScale;
    setSize (juce::roundToInt (editorWidth * userScale), juce::roundToInt (editorHeight * userScale));
}

QuorAudioPluginEditor::~QuorAudioPluginEditor()
{
    // A size dragged with the corner becomes the default once the editor closes.
    if (userScale != openedScale)
        vornix::EditorSettings().setDefaultScale (userScale);

    controlBehaviour.reset();
    mainComponent->removeMouseListener (this);
    setLookAndFeel (nullptr);
    mainComponent->setLookAndFeel (nullptr);
    mainComponent.reset();
}

void QuorAudioPluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void QuorAudioPluginEditor::resized()
{
    // The width decides: the constrainer keeps the aspect ratio, a host may round the
    // height. A width that is the current factor's, rounded, keeps the factor exact.
    if (getWidth() != juce::roundToInt (editorWidth * userScale))
        userScale = vornix::EditorScale::limit ((double) getWidth() / editorWidth);
    mainComponent->setTransform (juce::AffineTransform::scale (userScale));
    processor.editorScale.store (userScale, std::memory_order_relaxed);
}

void QuorAudioPluginEditor::setUserScale (float scale)
{
    const float limited = vornix::EditorScale::limit (scale);
    userScale = limited;
    setSize (juce::roundToInt (editorWidth * limited), juce::roundToInt (editorHeight * limited));
    vornix::EditorSettings().setDefaultScale (userScale);
    openedScale = userScale;
}

juce::PopupMenu QuorAudioPluginEditor::createScaleMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader (TRANS ("Editor size"));
    const int current = juce::roundToInt (userScale * 100.0f);
    for (const int percent : vornix::EditorScale::menuPercents)
        menu.addItem (percent, juce::String (percent) + " %", true, percent == current);
    return menu;
}

void QuorAudioPluginEditor::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isPopupMenu() || ! isBackground (event.originalComponent))
        return;

    createScaleMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                                     [safe = juce::Component::SafePointer<QuorAudioPluginEditor> (this)] (int percent)
                                     {
                                         if (auto* self = safe.getComponent(); self != nullptr && percent > 0)
                                             self->setUserScale ((float) percent / 100.0f);
                                     });
}

void QuorAudioPluginEditor::mouseEnter (const juce::MouseEvent&)
{
    if (! tooltipWindow.has_value())
        tooltipWindow.emplace();
}

void QuorAudioPluginEditor::mouseExit (const juce::MouseEvent&)
{
    // Moving between controls leaves one component and enters another; only leaving the editor counts.
    if (! isMouseOver (true))
        tooltipWindow.reset();
}

bool QuorAudioPluginEditor::keyPressed (const juce::KeyPress& key)
{
    return controlBehaviour->keyPressed (key);
}
