#include "OfflineRenderer.h"

#include "AudioInput.h"
#include "InterruptCleanup.h"
#include "state/SafeFileWriter.h"
#include "RenderPlayHead.h"

#include <filesystem>

namespace vornix
{

namespace
{
    bool isSameFile (const juce::File& a, const juce::File& b)
    {
        if (a == b)
            return true;

        std::error_code error;
        return std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
    }

    // What a writer sent, kept apart from the stream it writes to (the writer owns
    // and deletes that stream when it closes).
    struct WriteTally
    {
        bool failed = false;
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

juce::AudioChannelSet OfflineRenderer::channelSetFor (int numChannels)
{
    if (numChannels == 1)
        return juce::AudioChannelSet::mono();
    if (numChannels == 2)
        return juce::AudioChannelSet::stereo();

    const auto canonical = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    return canonical.isDisabled() ? juce::AudioChannelSet::discreteChannels (numChannels) : canonical;
}

juce::Result OfflineRenderer::setParameter (const juce::String& id, float value, juce::String& warning)
{
    juce::RangedAudioParameter* parameter = nullptr;

    for (auto* candidate : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (candidate); ranged != nullptr && ranged->getParameterID() == id)
            parameter = ranged;

    if (parameter == nullptr)
        return juce::Result::fail ("unknown parameter ID \"" + id + "\" (see --list-params)");

    const auto& range = parameter->getNormalisableRange();
    const float clamped = juce::jlimit (range.start, range.end, value);

    warning.clear();
    if (clamped != value)
        warning = "warning: " + juce::String (value) + " is outside the range of " + id + " ("
                  + juce::String (range.start) + " to " + juce::String (range.end) + "); using " + juce::String (clamped);

    parameter->setValueNotifyingHost (parameter->convertTo0to1 (clamped));
    return juce::Result::ok();
}

juce::Result OfflineRenderer::checkOutput (const RenderOptions& options)
{
    if (formatForExtension (options.output) == nullptr)
        return juce::Result::fail ("cannot write \"" + options.output.getFullPathName()
                                   + "\": the output must end in .wav, .aif, .aiff or .flac");

    return checkWritable (options.output, options.force, "cannot write");
}

juce::Result OfflineRenderer::checkWritable (const juce::File& file, bool force, const juce::String& what)
{
    juce::File resolved;
    if (const auto checked = SafeFileWriter::resolve (file, force, resolved); checked.failed())
        return juce::Result::fail (what + " \"" + file.getFullPathName() + "\": " + checked.getErrorMessage()
                                   + (checked.getErrorMessage().contains ("read-only") ? " (--force replaces it)" : ""));

    return juce::Result::ok();
}

juce::Result OfflineRenderer::render (const RenderOptions& options, const Progress& progress)
{
    renderedSamples = 0;
    warnings.clear();
    discardTemporary();

    const auto cannotRead = [&options] (const juce::String& reason)
    {
        return juce::Result::fail ("cannot read input \"" + options.input.getFullPathName() + "\": " + reason);
    };
    const auto cannotWrite = [&options] (const juce::String& reason)
    {
        return juce::Result::fail ("cannot write \"" + options.output.getFullPathName() + "\": " + reason);
    };

    AudioInput input;
    if (const auto opened = input.open (options.input); opened.failed())
        return cannotRead (opened.getErrorMessage());

    if (isSameFile (options.input, options.output))
        return juce::Result::fail ("the output \"" + options.output.getFullPathName() + "\" is the input file; refusing to overwrite it");

    if (const auto checked = checkOutput (options); checked.failed())
        return checked;

    if (input.getWarning().isNotEmpty())
        warnings.add ("the input \"" + options.input.getFullPathName() + "\": " + input.getWarning());

    auto& reader = input.getReader();
    const int numChannels = (int) reader.numChannels;
    const double sampleRate = reader.sampleRate;

    auto format = formatForExtension (options.output);
    int bitDepth = options.bitDepth;
    if (! format->getPossibleBitDepths().contains (bitDepth))
        bitDepth = format->getPossibleBitDepths().getLast();

    // The file's own speaker layout (a WAV's channel mask) carries through to the output.
    auto channelSet = reader.getChannelLayout();
    if (channelSet.size() != numChannels || channelSet.isDiscreteLayout())
        channelSet = channelSetFor (numChannels);

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet);
    layout.outputBuses.add (channelSet);

    if (! processor.setBusesLayout (layout))
        return juce::Result::fail ("the processor does not accept " + juce::String (numChannels) + " channels");

    output = options.output;
    SafeFileWriter::resolve (options.output, options.force, resolvedOutput);
    temporary = SafeFileWriter::temporaryFor (resolvedOutput);
    InterruptCleanup::track (temporary);

    // The writer owns what it writes to and never says when a write fell short, so it
    // gets a view of a stream kept here, which can be synced and measured afterwards.
    juce::FileOutputStream file (temporary);
    if (file.failedToOpen())
    {
        discardTemporary();
        return cannotWrite (file.getStatus().getErrorMessage());
    }

    WriteTally tally;
    auto* view = new StreamView (file, tally);
    // The input's speaker layout travels to the output where the format can say it.
    std::unique_ptr<juce::AudioFormatWriter> writer (format->isChannelLayoutSupported (channelSet)
                                                         ? format->createWriterFor (view, sampleRate, channelSet, bitDepth, {}, 0)
                                                         : format->createWriterFor (view, sampleRate, (unsigned int) numChannels, bitDepth, {}, 0));
    if (writer == nullptr)
    {
        delete view;
        discardTemporary();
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
    const juce::int64 totalLength = inputLength + (juce::int64) std::llround (options.tailSeconds * sampleRate);

    juce::AudioBuffer<float> buffer (numChannels, options.blockSize);
    juce::MidiBuffer midi;
    bool written = true;

    for (juce::int64 position = 0; position < totalLength; position += options.blockSize)
    {
        const int length = (int) std::min ((juce::int64) options.blockSize, totalLength - position);
        buffer.setSize (numChannels, length, false, false, true);
        buffer.clear();

        if (position < inputLength)
            reader.read (&buffer, 0, (int) std::min ((juce::int64) length, inputLength - position), position, true, true);

        playHead->setSamplePosition (position);

        processor.processBlock (buffer, midi);

        if (! writer->writeFromAudioSampleBuffer (buffer, 0, length))
        {
            written = false;
            break;
        }

        renderedSamples = position + length;

        if (progress)
            progress ((double) renderedSamples / (double) totalLength);
    }

    processor.releaseResources();
    processor.setPlayHead (nullptr);

    // Closing the writer completes the file (WAV and AIFF sizes, FLAC's stream info);
    // then it is synced, and its size must be every byte the writer sent.
    writer.reset();
    file.flush();
    const auto expectedSize = tally.furthest;
    const auto failedWrite = tally.failed || ! written || file.getStatus().failed();
    const auto reason = file.getStatus().failed() ? file.getStatus().getErrorMessage() : juce::String ("the write fell short");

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
        discardTemporary();
        return cannotWrite ("the written file does not read back as rendered; the output is unchanged");
    }

    return juce::Result::ok();
}

juce::Result OfflineRenderer::commit()
{
    if (temporary == juce::File())
        return juce::Result::fail ("nothing was rendered");

    if (const auto moved = SafeFileWriter::moveInto (temporary, resolvedOutput); moved.failed())
    {
        discardTemporary();
        return juce::Result::fail ("cannot write \"" + output.getFullPathName() + "\": " + moved.getErrorMessage()
                                   + "; could not move the finished file into place");
    }

    InterruptCleanup::untrack();
    temporary = juce::File();
    return juce::Result::ok();
}

void OfflineRenderer::discardTemporary()
{
    if (temporary != juce::File())
        temporary.deleteFile();

    InterruptCleanup::untrack();
    temporary = juce::File();
}

} // namespace vornix
