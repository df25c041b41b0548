#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace vornix
{

// The renderer's input file, opened only when it can be trusted: a regular file
// in a format and encoding the framework reads, with sound data, one to
// `maximumChannels` channels, and a length taken from the bytes present rather
// than from what the header claims (a stream's placeholder size would otherwise
// turn one second into hours): the extent of a WAV or AIFF file's data, the
// frames a FLAC stream decodes to.
class AudioInput
{
public:
    static constexpr int maximumChannels = 64;

    // Fails with the reason alone ("no such file", "unsupported encoding ...").
    juce::Result open (const juce::File& file);

    // Reads standard input to its end into a hidden file in the temporary folder,
    // opens that as above and removes its name at once (the reader keeps it open).
    // A stream's header cannot know the length it precedes, so a placeholder size
    // is no news here: the frames present are rendered without a warning.
    juce::Result openStandardInput();

    juce::AudioFormatReader& getReader() const noexcept { return *reader; }

    // The frames the file really holds, never more than the header claims.
    juce::int64 getLength() const noexcept { return length; }

    // Set when the header claimed more frames than the file holds.
    const juce::String& getWarning() const noexcept { return warning; }

private:
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::int64 length = 0;
    juce::String warning;
};

} // namespace vornix
