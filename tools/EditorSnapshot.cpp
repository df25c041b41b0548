#include "EditorSnapshot.h"

#include "PluginProcessor.h"
#include "gui/PollClock.h"
#include "state/EditorScale.h"
#include "state/PresetLibrary.h"
#include "state/SafeFileWriter.h"

namespace vornix::EditorSnapshot
{

void pollAll (juce::Component& root)
{
    if (auto* client = dynamic_cast<PollClock::Client*> (&root))
        client->poll();

    for (auto* child : root.getChildren())
        pollAll (*child);
}

juce::Image render (QuorAudioPluginProcessor& processor, float scale)
{
    processor.getAnalyser().processPendingFrame();

    // The processor has one active editor at a time; a host's open editor is not ours to delete.
    if (processor.getActiveEditor() != nullptr)
        return {};

    // The tool bar lists the preset folders; absent ones are no news in a render's output.
    const PresetLibrary::QuietFolders quiet;
    // The picture's size is the caller's, never the user's default for new editors.
    const float instanceScale = processor.editorScale.exchange (EditorScale::limit (scale));
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    if (editor == nullptr)
    {
        processor.editorScale.store (instanceScale);
        return {};
    }

    pollAll (*editor);
    auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    processor.editorBeingDeleted (editor.get());
    editor.reset();
    processor.editorScale.store (instanceScale);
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
