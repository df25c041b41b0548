#include "gui/PluginEditor.h"

QuorAudioPluginEditor::QuorAudioPluginEditor (QuorAudioPluginProcessor& processor, juce::AudioProcessorValueTreeState& state)
    : juce::AudioProcessorEditor (processor)
{
    setLookAndFeel (&lookAndFeel);

    mainComponent = std::make_unique<MainComponent> (processor, state);
    mainComponent->setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (*mainComponent);

    setResizable (false, false);
    setSize (editorWidth, editorHeight);
}

QuorAudioPluginEditor::~QuorAudioPluginEditor()
{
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
    mainComponent->setBounds (0, 0, getWidth(), getHeight());
}
