/*
 * Opens an audio file for reading after checking it, and records how many frames can really be
 * read. open checks that the path is a regular file, identifies the container from its first 12
 * bytes, rejects AIFF files with no SSND chunk, creates the framework's reader and rejects bad
 * channel counts or sample rates. It then counts the frames actually present and, when the header
 * claims more, shortens length and sets warning. openStandardInput copies standard input to a
 * temporary file, registered with InterruptCleanup while it exists, then opens it through open and
 * deletes the spool. reader, length and warning are reset at the start of each open, so a failed
 * open leaves no reader behind.
 */
#include "AudioInput.h"

#include "InterruptCleanup.h"
#include "state/RegularFile.h"
#include "state/SafeFileWriter.h"

#include <FLAC/stream_decoder.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace vornix
{

namespace
{
    // The containers open can read; unknown stops open before any reader is made.
    enum class Container
    {
        unknown,
        wav,
        aiff,
        flac,
        ogg
    };

    Container sniff (const juce::File& file)
    {
        // Zero-filled, and a file shorter than 12 bytes is reported as unknown, so the comparisons
        // never read bytes that were not loaded.
        char head[12] = {};
        juce::FileInputStream in (file);
        if (! in.openedOk() || in.read (head, sizeof (head)) != (int) sizeof (head))
            return Container::unknown;

        const auto is = [&head] (int offset, const char* text) { return std::memcmp (head + offset, text, 4) == 0; };

        // The form type sits at offset 8 after the 4-byte tag and the 4-byte size.
        if ((is (0, "RIFF") || is (0, "RF64")) && is (8, "WAVE"))
            return Container::wav;
        if (is (0, "FORM") && (is (8, "AIFF") || is (8, "AIFC")))
            return Container::aiff;
        if (is (0, "fLaC"))
            return Container::flac;
        if (is (0, "OggS"))
            return Container::ogg;

        return Container::unknown;
    }

    // The framework's reader takes an AIFF without an SSND chunk and then reads from
    // an offset it never set.
    bool aiffHasSoundData (const juce::File& file)
    {
        juce::FileInputStream in (file);
        // AIFF chunks begin at offset 12, after the FORM tag, size and form type.
        if (! in.openedOk() || ! in.setPosition (12))
            return false;

        // A chunk header is 8 bytes: a 4-byte id and a 4-byte big-endian size.
        while (in.getNumBytesRemaining() >= 8)
        {
            char id[4];
            in.read (id, 4);
            // Read as unsigned and widened, so a size at or above 2^31 stays positive instead of
            // moving the position backwards.
            const auto size = (juce::int64) (juce::uint32) in.readIntBigEndian();

            if (std::memcmp (id, "SSND", 4) == 0)
                return true;

            // Chunks are padded to an even length: a size of 5 skips 6 bytes. A seek that fails
            // ends the search with false.
            if (! in.setPosition (in.getPosition() + size + (size & 1)))
                return false;
        }

        return false;
    }

    // Maps the claimed sample range of an uncompressed file; the mapping is cut at the
    // file's end, so its extent is the number of frames really present.
    std::optional<juce::int64> framesPresent (juce::AudioFormat& format, const juce::File& file)
    {
        // Formats without a memory-mapped reader give nullopt, and the length is then taken from
        // the header as it is.
        std::unique_ptr<juce::MemoryMappedAudioFormatReader> mapped (format.createMemoryMappedReader (file));
        if (mapped == nullptr)
            return std::nullopt;

        // Returns 0 when a positive length cannot be mapped, which open then treats as a file
        // holding no frames.
        if (mapped->lengthInSamples <= 0 || ! mapped->mapEntireFile())
            return 0;

        // The end of the mapped section is a sample index, so it is a frame count from the start
        // of the data.
        return mapped->getMappedSection().getEnd();
    }

    // A FLAC header's length is a promise too; counting the frames the stream decodes
    // to is the only way to know. Decoding errors end nothing: libFLAC skips to the
    // next frame it can read, as the framework's reader will.
    juce::int64 flacFramesPresent (const juce::File& file)
    {
        struct Count
        {
            // Adds each decoded frame's block size to the counter passed as client data and always
            // asks libFLAC to go on.
            static FLAC__StreamDecoderWriteStatus write (const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const[], void* data)
            {
                *static_cast<juce::int64*> (data) += frame->header.blocksize;
                return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
            }

            // Errors are ignored on purpose, so decoding continues past damaged frames.
            static void error (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}
        };

        juce::int64 frames = 0;
        // If no decoder can be made, or initialisation fails, the count stays 0, and open then
        // trims length to 0.
        auto* decoder = FLAC__stream_decoder_new();
        if (decoder == nullptr)
            return 0;

        if (FLAC__stream_decoder_init_file (decoder, file.getFullPathName().toRawUTF8(), Count::write, nullptr, Count::error, &frames)
            == FLAC__STREAM_DECODER_INIT_STATUS_OK)
            FLAC__stream_decoder_process_until_end_of_stream (decoder);

        FLAC__stream_decoder_delete (decoder);
        return frames;
    }
} // namespace

juce::Result AudioInput::openStandardInput()
{
    // A temporary name next to a file in the system temp folder.
    const auto spool = SafeFileWriter::temporaryFor (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vornix-stdin"));
    // The returned slot is needed later to stop tracking the spool.
    const int slot = InterruptCleanup::track (spool);

    auto copied = juce::Result::ok();
    {
        juce::FileOutputStream out (spool);
        if (out.failedToOpen())
            copied = juce::Result::fail ("cannot spool it to " + spool.getFullPathName() + ": " + out.getStatus().getErrorMessage());

        char chunk[65536];
        while (copied.wasOk())
        {
            // Reads in 64 KiB pieces until end of input; a read interrupted by a signal is
            // retried.
            const auto got = ::read (STDIN_FILENO, chunk, sizeof (chunk));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                copied = juce::Result::fail (juce::String::fromUTF8 (std::strerror (errno)));
            // Ends the loop at end of input (0) and after a read error (below 0), whose message is
            // already stored.
            if (got <= 0)
                break;
            if (! out.write (chunk, (size_t) got))
                copied = juce::Result::fail ("cannot spool it to " + spool.getFullPathName() + ": " + out.getStatus().getErrorMessage());
        }

        // Write errors can surface only at the flush, so the status is checked once more
        // afterwards.
        out.flush();
        if (copied.wasOk() && out.getStatus().failed())
            copied = juce::Result::fail ("cannot spool it to " + spool.getFullPathName() + ": " + out.getStatus().getErrorMessage());
    }

    // The stream closes at the end of the block above, so the spool is complete before open reads
    // it.
    if (copied.wasOk())
        copied = open (spool);

    // On POSIX the reader's open stream keeps the unlinked file's data readable.
    spool.deleteFile();
    InterruptCleanup::untrack (slot);
    warning.clear();
    return copied;
}

juce::Result AudioInput::open (const juce::File& file)
{
    // Reset first, so every early failure leaves no reader, a length of 0 and no warning.
    reader.reset();
    length = 0;
    warning.clear();

    if (const auto regular = RegularFile::check (file); regular.failed())
        return regular;

    const auto container = sniff (file);
    if (container == Container::unknown)
        return juce::Result::fail ("not a WAV, AIFF, FLAC or Ogg Vorbis file");

    if (container == Container::aiff && ! aiffHasSoundData (file))
        return juce::Result::fail ("an AIFF file without sound data (no SSND chunk)");

    std::unique_ptr<juce::AudioFormat> format;
    if (container == Container::wav)
        format = std::make_unique<juce::WavAudioFormat>();
    else if (container == Container::aiff)
        format = std::make_unique<juce::AiffAudioFormat>();
    else if (container == Container::flac)
        format = std::make_unique<juce::FlacAudioFormat>();
    else
        format = std::make_unique<juce::OggVorbisAudioFormat>();

    // createReaderFor takes the stream and deletes it if the format cannot read it.
    reader.reset (format->createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return juce::Result::fail ("unsupported encoding: the " + format->getFormatName()
                                   + " header names a sample format the renderer cannot read");

    if (reader->numChannels == 0)
        return juce::Result::fail ("it has no audio channels");

    if (reader->numChannels > (unsigned int) maximumChannels)
        return juce::Result::fail ("it declares more than " + juce::String (maximumChannels) + " channels");

    // Written as not-greater-than-zero, so a NaN rate is rejected as well.
    if (! (reader->sampleRate > 0.0) || ! std::isfinite (reader->sampleRate))
        return juce::Result::fail ("it has no valid sample rate");

    // A negative header length counts as 0.
    length = juce::jmax ((juce::int64) 0, reader->lengthInSamples);

    // The count only shortens length, never lengthens it: a header claiming 48000 frames over data
    // holding 30000 gives 30000 and a warning.
    const auto present = container == Container::flac ? std::optional<juce::int64> (flacFramesPresent (file)) : framesPresent (*format, file);
    if (present && *present < length)
    {
        warning = "the header claims " + juce::String (length) + " frames but the file holds " + juce::String (*present)
                  + "; rendering those";
        length = *present;
    }

    return juce::Result::ok();
}

} // namespace vornix
