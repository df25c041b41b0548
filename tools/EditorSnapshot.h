#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class QuorAudioPluginProcessor;

namespace vornix
{

// Pictures of the editor without a window: the editor is built for the
// processor as it stands, its views take their data as their timers would, and
// the component tree is painted into an image. Needs no display.
namespace EditorSnapshot
{
    // Message thread. Computes a pending spectrum frame, builds the editor at this
    // size factor (0.75 to 2; the instance keeps its own size afterwards), runs one
    // poll of every component the poll clock drives (views, link panels, LFOs),
    // paints it and deletes it again.
    juce::Image render (QuorAudioPluginProcessor& processor, float scale = 1.0f);

    // Writes a picture as PNG; the file appears only once completely written.
    juce::Result write (const juce::Image& picture, const juce::File& target, bool replaceReadOnly = false);

    // Calls poll() of every component in the tree that the poll clock drives, parents first.
    void pollAll (juce::Component& root);
} // namespace EditorSnapshot

} // namespace vornix
