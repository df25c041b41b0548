#pragma once

#include "state/SafeXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vornix
{

// A preset file: the parameter tree as XML text in the framework's default text
// format (declaration, CR LF line ends, lines wrapped at 60 characters) followed
// by one zero byte. A file is accepted when it is XML whose root is the tree's
// type "vrak"; the zero byte is optional when reading.
class PresetFile
{
public:
    static constexpr const char* extension = ".vornix";

    // Real presets are a few kilobytes; anything over the reader's cap (and the zero
    // byte) is not one of ours and is never read whole, whatever a link points to.
    static constexpr juce::int64 maximumFileSize = (juce::int64) SafeXml::maximumSize + 1;

    // The bytes of a preset file for this tree; empty when the tree yields no XML.
    static juce::MemoryBlock serialise (const juce::ValueTree& state);

    // The tree a file holds, or an invalid tree when the file cannot be read or is not
    // accepted. Only a regular file is read (a FIFO or a device never blocks the caller).
    static juce::ValueTree read (const juce::File& file, const juce::Identifier& type);

    // Replaces the parameter tree's state with the file's; false (nothing changed) when not accepted.
    static bool load (juce::AudioProcessorValueTreeState& parameters, const juce::File& file);

    // The file a save dialog's answer stands for: a name without extension gets ".vornix".
    // Any other extension fails with the message to show; the case of ".vornix" is free.
    static juce::Result resolveSaveTarget (const juce::File& chosen, juce::File& target);

    // Writes a temporary file beside the target and moves it over the target only once
    // it is complete, so a failed save leaves any earlier preset of that name intact.
    // A read-only preset is replaced only when asked; the message says why a save failed.
    static juce::Result save (juce::AudioProcessorValueTreeState& parameters, const juce::File& target, bool replaceReadOnly = false);
    static juce::Result write (const juce::ValueTree& state, const juce::File& target, bool replaceReadOnly = false);

    static juce::String invalidExtensionMessage (const juce::String& extensionFound);
    static juce::String invalidPresetMessage (const juce::File& file);
};

} // namespace vornix
