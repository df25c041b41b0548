#include "EditorSnapshot.h"

#include "PluginProcessor.h"
#include "state/SafeFileWriter.h"

namespace vornix::EditorSnapshot
{

void tickTimers (juce::Component& root)
{
    if (auto* timer = dynamic_cast<juce::Timer*> (&root))
        timer->timerCallback();

    for (auto* child : root.getChildren())
        tickTimers (*child);
}

juce::Image render (QuorAudioPluginProcessor& processor)
{
    processor.getAnalyser().processPendingFrame();

    // The processor has one active editor at a time; a host's open editor is not ours to delete.
    if (processor.getActiveEditor() != nullptr)
        return {};

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    if (editor == nullptr)
        return {};

    tickTimers (*editor);
    auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    processor.editorBeingDeleted (editor.get());
    editor.reset();
    return image;
}

juce::Result write (const juce::Image& picture, const juce::File& target, bool replaceReadOnly)
{
    if (! picture.isValid())
        return juce::Result::fail ("cannot write \"" + target.getFullPathName() + "\": no picture of the editor was made");

    juce::MemoryOutputStream encoded;
    juce::PNGImageFormat png;
    if (! png.writeImageToStream (picture, encoded))
        return juce::Result::fail ("cannot write \"" + target.getFullPathName() + "\": the picture could not be encoded");

    if (const auto written = SafeFileWriter::write (target, encoded.getMemoryBlock(), replaceReadOnly); written.failed())
        return juce::Result::fail ("cannot write \"" + target.getFullPathName() + "\": " + written.getErrorMessage());

    return juce::Result::ok();
}

} // namespace vornix::EditorSnapshot
