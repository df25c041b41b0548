/*
 * Renders an input file through an AudioProcessor block by block and writes the result with a JUCE
 * format writer, into a hidden temporary file beside the output or into a memory block for
 * standard output. render does the work and checks what was written, its byte count and a
 * read-back header, without touching the output; commit then moves the temporary into place or
 * sends the block to standard output. StreamView sits between writer and stream to record failures
 * and the furthest position, since the writer deletes the stream it is given. discardTemporary
 * removes an uncommitted temporary and frees its InterruptCleanup slot.
 */
#include "OfflineRenderer.h"

#include "AudioInput.h"
#include "InterruptCleanup.h"
#include "state/SafeFileWriter.h"
#include "RenderPlayHead.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace vornix
{

namespace
{
    // What a writer sent, kept apart from the stream it writes to (the writer owns
    // and deletes that stream when it closes).
    struct WriteTally
    {
        // Stays true once any single write has failed.
        bool failed = false;
        // Highest stream position seen after a write, which is the size the finished file must
        // have.
        juce::int64 furthest = 0;
    };

    // What the writer writes through: a view of a file stream kept by the renderer,
    // so the file can be synced and measured after the writer has closed.
    class StreamView : public juce::OutputStream
    {
    public:
        StreamView (juce::OutputStream& targetToUse, WriteTally& tallyToUse) : target (targetToUse), tally (tallyToUse) {}

        bool write (const void* data, size_t numBytes) override
        {
            const bool ok = target.write (data, numBytes);
            tally.failed = tally.failed || ! ok;
            // A maximum, because the writer seeks back to patch its header on close: after 1000
            // bytes, a 4-byte patch at offset 4 leaves the position at 8 but furthest at 1000.
            tally.furthest = std::max (tally.furthest, target.getPosition());
            return ok;
        }

        void flush() override { target.flush(); }
        bool setPosition (juce::int64 position) override { return target.setPosition (position); }
        juce::int64 getPosition() override { return target.getPosition(); }

    private:
        juce::OutputStream& target;
        WriteTally& tally;
    };

    std::unique_ptr<juce::AudioFormat> formatForExtension (const juce::File& file)
    {
        // Lowercased, so "take.WAV" picks the WAV format too; any other extension gives nullptr,
        // which writesFormatOf reports as false.
        const auto extension = file.getFileExtension().toLowerCase();

        if (extension == ".wav")
            return std::make_unique<juce::WavAudioFormat>();
        if (extension == ".aif" || extension == ".aiff")
            return std::make_unique<juce::AiffAudioFormat>();
        if (extension == ".flac")
            return std::make_unique<juce::FlacAudioFormat>();

        return nullptr;
    }
} // namespace

OfflineRenderer::OfflineRenderer (juce::AudioProcessor& processorToUse)
    : processor (processorToUse)
{
}

OfflineRenderer::~OfflineRenderer()
{
    discardTemporary();
}

bool OfflineRenderer::isSameFile (const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;

    std::error_code error;
    // The error_code form does not throw; it yields false when either path is missing, such as an
    // output not yet created.
    return std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
}

bool OfflineRenderer::writesFormatOf (const juce::File& file)
{
    return formatForExtension (file) != nullptr;
}

juce::AudioChannelSet OfflineRenderer::channelSetFor (int numChannels)
{
    if (numChannels == 1)
        return juce::AudioChannelSet::mono();
    if (numChannels == 2)
        return juce::AudioChannelSet::stereo();

    const auto canonical = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    // Counts with no standard layout give a disabled canonical set and fall back to plain discrete
    // channels.
    return canonical.isDisabled() ? juce::AudioChannelSet::discreteChannels (numChannels) : canonical;
}

juce::Result OfflineRenderer::setParameter (const juce::String& id, float value, juce::String& warning)
{
    juce::RangedAudioParameter* parameter = nullptr;

    // Every parameter is scanned; only ranged ones have an ID to match.
    for (auto* candidate : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (candidate); ranged != nullptr && ranged->getParameterID() == id)
            parameter = ranged;

    if (parameter == nullptr)
        return juce::Result::fail ("unknown parameter ID \"" + id + "\" (see --list-params)");

    const auto& range = parameter->getNormalisableRange();
    // For a range of 0 to 1, a value of 1.5 becomes 1 and the warning names both.
    const float clamped = juce::jlimit (range.start, range.end, value);

    warning.clear();
    if (clamped != value)
        warning = "warning: " + juce::String (value) + " is outside the range of " + id + " ("
                  + juce::String (range.start) + " to " + juce::String (range.end) + "); using " + juce::String (clamped);

    // The host-facing value is normalised, so the clamped raw value is converted first.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (clamped));
    return juce::Result::ok();
}

juce::String OfflineRenderer::describeInput (const RenderOptions& options)
{
    return options.inputIsStream ? juce::String ("standard input") : "input \"" + options.input.getFullPathName() + "\"";
}

juce::String OfflineRenderer::describeOutput (const RenderOptions& options)
{
    return options.outputIsStream ? juce::String ("standard output") : "\"" + options.output.getFullPathName() + "\"";
}

Outcome OfflineRenderer::checkOutput (const RenderOptions& options)
{
    if (options.outputIsStream)
        return Outcome::ok();

    if (! writesFormatOf (options.output))
        return Outcome::fail (ExitStatus::usage, "cannot write \"" + options.output.getFullPathName()
                                                     + "\": the output must end in .wav, .aif, .aiff or .flac");

    return Outcome::from (checkWritable (options.output, options.force, "cannot write"), ExitStatus::unwritableOutput);
}

juce::Result OfflineRenderer::checkWritable (const juce::File& file, bool force, const juce::String& what)
{
    juce::File resolved;
    // The resolved file is not needed here, only whether resolve succeeds; a read-only refusal
    // gets the hint about --force.
    if (const auto checked = SafeFileWriter::resolve (file, force, resolved); checked.failed())
        return juce::Result::fail (what + " \"" + file.getFullPathName() + "\": " + checked.getErrorMessage()
                                   + (checked.getErrorMessage().contains ("read-only") ? " (--force replaces it)" : ""));

    return juce::Result::ok();
}

Outcome OfflineRenderer::render (const RenderOptions& options, const Progress& progress)
{
    // Clears everything a previous render left, including an uncommitted temporary, so one
    // renderer can render again.
    renderedSamples = 0;
    sampleRate = 0.0;
    warnings.clear();
    discardTemporary();
    stream.reset();
    outputName = describeOutput (options);

    const auto cannotRead = [&options] (const juce::String& reason)
    {
        return Outcome::fail (ExitStatus::unreadableInput, "cannot read " + describeInput (options) + ": " + reason);
    };
    const auto cannotWrite = [this] (const juce::String& reason)
    {
        return Outcome::fail (ExitStatus::unwritableOutput, "cannot write " + outputName + ": " + reason);
    };

    AudioInput input;
    if (const auto opened = options.inputIsStream ? input.openStandardInput() : input.open (options.input); opened.failed())
        return cannotRead (opened.getErrorMessage());

    // Checked before the output is inspected or written, so the input is never replaced.
    if (! options.inputIsStream && ! options.outputIsStream && isSameFile (options.input, options.output))
        return Outcome::fail (ExitStatus::usage, "the output \"" + options.output.getFullPathName() + "\" is the input file; refusing to overwrite it");

    if (const auto checked = checkOutput (options); checked.failed())
        return checked;

    if (input.getWarning().isNotEmpty())
        warnings.add ("the " + describeInput (options) + ": " + input.getWarning());

    auto& reader = input.getReader();
    const int numChannels = (int) reader.numChannels;
    sampleRate = reader.sampleRate;

    // Standard output is always WAV; for a file the format is not null because checkOutput has
    // just accepted its extension.
    auto format = options.outputIsStream ? std::make_unique<juce::WavAudioFormat>() : formatForExtension (options.output);
    int bitDepth = options.bitDepth;
    // A depth the format does not list falls back to the last one it lists.
    if (! format->getPossibleBitDepths().contains (bitDepth))
        bitDepth = format->getPossibleBitDepths().getLast();

    // The file's own speaker layout (a WAV's channel mask) carries through to the output.
    auto channelSet = reader.getChannelLayout();
    // A layout that disagrees with the channel count, or names no speakers, is replaced by one
    // built from the count.
    if (channelSet.size() != numChannels || channelSet.isDiscreteLayout())
        channelSet = channelSetFor (numChannels);

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet);
    layout.outputBuses.add (channelSet);

    // The same set goes on the input and the output bus, since the buffer below is processed in
    // place for both.
    if (! processor.setBusesLayout (layout))
        return Outcome::fail (ExitStatus::renderFailed, "the processor does not accept " + juce::String (numChannels) + " channels");

    // The writer owns what it writes to and never says when a write fell short, so it
    // gets a view of a stream kept here, which can be synced and measured afterwards:
    // a hidden file beside the output, or memory for standard output.
    std::unique_ptr<juce::OutputStream> target;
    if (options.outputIsStream)
    {
        stream.emplace();
        // The memory stream writes into the optional block, starting it empty rather than
        // appending.
        target = std::make_unique<juce::MemoryOutputStream> (*stream, false);
    }
    else
    {
        output = options.output;
        // Its result is ignored because checkOutput has just passed; resolvedOutput is where
        // commit will move the file.
        SafeFileWriter::resolve (options.output, options.force, resolvedOutput);
        temporary = SafeFileWriter::temporaryFor (resolvedOutput);
        // Tracked before the file is created so an interrupt during the render removes it; a -1
        // slot leaves it in place on a signal.
        cleanupSlot = InterruptCleanup::track (temporary);

        auto file = std::make_unique<juce::FileOutputStream> (temporary);
        if (file->failedToOpen())
        {
            const auto reason = file->getStatus().getErrorMessage();
            // The stream is closed before discardTemporary deletes its file and frees the slot.
            file.reset();
            discardTemporary();
            return cannotWrite (reason);
        }
        target = std::move (file);
    }

    WriteTally tally;
    // Created with new because a writer, once created, takes it over and deletes it; when creation
    // fails the view is still ours and is deleted below.
    auto* view = new StreamView (*target, tally);
    // The input's speaker layout travels to the output where the format can say it.
    std::unique_ptr<juce::AudioFormatWriter> writer (format->isChannelLayoutSupported (channelSet)
                                                         ? format->createWriterFor (view, sampleRate, channelSet, bitDepth, {}, 0)
                                                         : format->createWriterFor (view, sampleRate, (unsigned int) numChannels, bitDepth, {}, 0));
    if (writer == nullptr)
    {
        delete view;
        target.reset();
        discardTemporary();
        stream.reset();
        return cannotWrite ("the format does not take " + juce::String (numChannels) + " channels at " + juce::String (sampleRate) + " Hz");
    }

    // A render is a transport that plays, at 120 BPM unless told otherwise, as in a host.
    juce::AudioPlayHead::TimeSignature signature;
    if (options.timeSignature)
        signature = { options.timeSignature->first, options.timeSignature->second };
    auto playHead = std::make_unique<RenderPlayHead> (sampleRate, options.tempo.value_or (120.0), signature);
    processor.setPlayHead (playHead.get());

    processor.setNonRealtime (true);
    // As a host's wrapper does, so getSampleRate() and getBlockSize() answer during the render.
    processor.setRateAndBufferSizeDetails (sampleRate, options.blockSize);
    processor.prepareToPlay (sampleRate, options.blockSize);

    const juce::int64 inputLength = input.getLength();
    // The tail is extra silence fed after the input: at 48000 Hz a 1.5 second tail adds 72000
    // samples.
    const juce::int64 totalLength = inputLength + (juce::int64) std::llround (options.tailSeconds * sampleRate);

    juce::AudioBuffer<float> buffer (numChannels, options.blockSize);
    juce::MidiBuffer midi;
    bool written = true;

    for (juce::int64 position = 0; position < totalLength; position += options.blockSize)
    {
        // Only the last block can be shorter: for 1000 samples in blocks of 512 the lengths are
        // 512 and 488.
        const int length = (int) std::min ((juce::int64) options.blockSize, totalLength - position);
        // The buffer shrinks to the block length without reallocating, so processBlock sees the
        // exact sample count, and is then cleared.
        buffer.setSize (numChannels, length, false, false, true);
        buffer.clear();

        // Blocks past the input stay silent; a block straddling its end reads only what is left
        // and the rest stays zero.
        if (position < inputLength)
            reader.read (&buffer, 0, (int) std::min ((juce::int64) length, inputLength - position), position, true, true);

        playHead->setSamplePosition (position);

        processor.processBlock (buffer, midi);

        if (! writer->writeFromAudioSampleBuffer (buffer, 0, length))
        {
            written = false;
            break;
        }

        // Advanced only after a block was written, so it is the length the read-back check
        // expects.
        renderedSamples = position + length;

        if (progress)
            progress ((double) renderedSamples / (double) totalLength);
    }

    // The play head is detached before the unique_ptr holding it is destroyed at the end of
    // render.
    processor.releaseResources();
    processor.setPlayHead (nullptr);

    // Closing the writer completes the file (WAV and AIFF sizes, FLAC's stream info);
    // then it is synced, and its size must be every byte the writer sent.
    writer.reset();
    target->flush();

    if (options.outputIsStream)
    {
        target.reset();
        const auto bytes = (juce::int64) stream->getSize();
        // The block is read back through a stream that does not copy it, and its channel count and
        // length are compared with the render.
        std::unique_ptr<juce::AudioFormatReader> check (format->createReaderFor (new juce::MemoryInputStream (*stream, false), true));
        // A failed write, a break in the loop, a size other than the furthest byte written, or a
        // header that disagrees with the render throws the block away.
        if (tally.failed || ! written || bytes != tally.furthest || check == nullptr
            || (int) check->numChannels != numChannels || check->lengthInSamples != renderedSamples)
        {
            stream.reset();
            return cannotWrite ("the rendered stream does not read back as rendered; nothing was written");
        }

        return Outcome::ok();
    }

    // Only the file branch reaches here, and it put a FileOutputStream in target.
    auto& file = static_cast<juce::FileOutputStream&> (*target);
    const auto expectedSize = tally.furthest;
    const auto failedWrite = tally.failed || ! written || file.getStatus().failed();
    // Taken before target.reset() destroys the stream and its status.
    const auto reason = file.getStatus().failed() ? file.getStatus().getErrorMessage() : juce::String ("the write fell short");
    target.reset();

    if (failedWrite || temporary.getSize() != expectedSize)
    {
        const auto actualSize = temporary.getSize();
        discardTemporary();
        return cannotWrite (reason + " (disk full?); only " + juce::String (actualSize)
                            + " bytes reached the disk; the output is unchanged");
    }

    // And it must read back as what was rendered.
    std::unique_ptr<juce::AudioFormatReader> check (format->createReaderFor (temporary.createInputStream().release(), true));
    if (check == nullptr || (int) check->numChannels != numChannels || check->lengthInSamples != renderedSamples)
    {
        // The reader is closed before its file is deleted.
        check.reset();
        discardTemporary();
        return cannotWrite ("the written file does not read back as rendered; the output is unchanged");
    }

    return Outcome::ok();
}

Outcome OfflineRenderer::commit()
{
    // Writes the whole block, retrying after EINTR and after partial writes; a write of 0 bytes is
    // reported as EIO.
    if (stream)
    {
        const auto* data = static_cast<const char*> (stream->getData());
        auto remaining = stream->getSize();
        while (remaining > 0)
        {
            const auto sent = ::write (STDOUT_FILENO, data, remaining);
            if (sent < 0 && errno == EINTR)
                continue;

            if (sent <= 0)
            {
                const auto error = sent < 0 ? errno : EIO;
                stream.reset();
                return Outcome::fail (ExitStatus::unwritableOutput, "cannot write standard output: " + juce::String::fromUTF8 (std::strerror (error)));
            }

            data += sent;
            remaining -= (size_t) sent;
        }

        stream.reset();
        return Outcome::ok();
    }

    // No temporary means render was never called, failed, or was already committed.
    if (temporary == juce::File())
        return Outcome::fail (ExitStatus::renderFailed, "nothing was rendered");

    if (const auto moved = SafeFileWriter::moveInto (temporary, resolvedOutput); moved.failed())
    {
        discardTemporary();
        return Outcome::fail (ExitStatus::unwritableOutput, "cannot write \"" + output.getFullPathName() + "\": " + moved.getErrorMessage()
                                                                + "; could not move the finished file into place");
    }

    // Once moved, the temporary name is gone, so the slot is freed and the destructor has nothing
    // to delete.
    InterruptCleanup::untrack (cleanupSlot);
    cleanupSlot = -1;
    temporary = juce::File();
    return Outcome::ok();
}

void OfflineRenderer::discardTemporary()
{
    // Repeated calls only pass -1 to untrack, which ignores it.
    if (temporary != juce::File())
        temporary.deleteFile();

    InterruptCleanup::untrack (cleanupSlot);
    cleanupSlot = -1;
    temporary = juce::File();
}

} // namespace vornix
