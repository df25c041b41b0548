#include "OfflineRenderer.h"

#include <filesystem>

namespace vornix
{

namespace
{
    // A transport that starts at 0 and runs for the whole render.
    class RenderPlayHead : public juce::AudioPlayHead
    {
    public:
        RenderPlayHead (double sampleRateToUse, double bpmToUse, juce::AudioPlayHead::TimeSignature signatureToUse)
            : sampleRate (sampleRateToUse), bpm (bpmToUse), signature (signatureToUse)
        {
        }

        void setSamplePosition (juce::int64 position) noexcept { samplePosition = position; }

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            const double seconds = (double) samplePosition / sampleRate;
            info.setBpm (bpm);
            info.setTimeSignature (signature);
            info.setTimeInSamples (samplePosition);
            info.setTimeInSeconds (seconds);
            info.setPpqPosition (seconds * bpm / 60.0);
            info.setIsPlaying (true);
            return info;
        }

    private:
        double sampleRate;
        double bpm;
        juce::AudioPlayHead::TimeSignature signature;
        juce::int64 samplePosition = 0;
    };

    bool isSameFile (const juce::File& a, const juce::File& b)
    {
        if (a == b)
            return true;

        std::error_code error;
        return std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
    }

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

juce::Result OfflineRenderer::render (const RenderOptions& options, const Progress& progress)
{
    renderedSamples = 0;

    if (! options.input.existsAsFile())
        return juce::Result::fail ("cannot read input \"" + options.input.getFullPathName() + "\": no such file");

    if (isSameFile (options.input, options.output))
        return juce::Result::fail ("the output \"" + options.output.getFullPathName() + "\" is the input file; refusing to overwrite it");

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (options.input));

    if (reader == nullptr)
        return juce::Result::fail ("cannot read input \"" + options.input.getFullPathName()
                                   + "\": not a readable WAV, AIFF or FLAC file");

    const int numChannels = (int) reader->numChannels;
    const double sampleRate = reader->sampleRate;

    if (numChannels < 1 || sampleRate <= 0.0)
        return juce::Result::fail ("cannot read input \"" + options.input.getFullPathName() + "\": it has no audio channels");

    auto format = formatForExtension (options.output);
    if (format == nullptr)
        return juce::Result::fail ("cannot write \"" + options.output.getFullPathName()
                                   + "\": the output must end in .wav, .aif, .aiff or .flac");

    const auto outputFolder = options.output.getParentDirectory();
    if (! outputFolder.isDirectory())
        return juce::Result::fail ("cannot write \"" + options.output.getFullPathName() + "\": the folder does not exist");

    int bitDepth = options.bitDepth;
    if (! format->getPossibleBitDepths().contains (bitDepth))
        bitDepth = format->getPossibleBitDepths().getLast();

    // The file's own speaker layout (a WAV's channel mask) carries through to the output.
    auto channelSet = reader->getChannelLayout();
    if (channelSet.size() != numChannels || channelSet.isDiscreteLayout())
        channelSet = channelSetFor (numChannels);

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet);
    layout.outputBuses.add (channelSet);

    if (! processor.setBusesLayout (layout))
        return juce::Result::fail ("the processor does not accept " + juce::String (numChannels) + " channels");

    juce::TemporaryFile temporary (options.output);
    std::unique_ptr<juce::AudioFormatWriter> writer;
    {
        auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());
        if (stream->failedToOpen())
            return juce::Result::fail ("cannot write \"" + options.output.getFullPathName() + "\": " + stream->getStatus().getErrorMessage());

        writer.reset (format->isChannelLayoutSupported (channelSet)
                          ? format->createWriterFor (stream.get(), sampleRate, channelSet, bitDepth, {}, 0)
                          : format->createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, bitDepth, {}, 0));
        if (writer == nullptr)
            return juce::Result::fail ("cannot write \"" + options.output.getFullPathName() + "\": the format does not take "
                                       + juce::String (numChannels) + " channels at " + juce::String (sampleRate) + " Hz");
        stream.release(); // the writer owns the stream now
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

    const juce::int64 inputLength = reader->lengthInSamples;
    const juce::int64 totalLength = inputLength + (juce::int64) std::llround (options.tailSeconds * sampleRate);

    juce::AudioBuffer<float> buffer (numChannels, options.blockSize);
    juce::MidiBuffer midi;
    juce::Result outcome = juce::Result::ok();

    for (juce::int64 position = 0; position < totalLength; position += options.blockSize)
    {
        const int length = (int) std::min ((juce::int64) options.blockSize, totalLength - position);
        buffer.setSize (numChannels, length, false, false, true);
        buffer.clear();

        if (position < inputLength)
            reader->read (&buffer, 0, (int) std::min ((juce::int64) length, inputLength - position), position, true, true);

        playHead->setSamplePosition (position);

        processor.processBlock (buffer, midi);

        if (! writer->writeFromAudioSampleBuffer (buffer, 0, length))
        {
            outcome = juce::Result::fail ("cannot write \"" + options.output.getFullPathName() + "\": writing failed (disk full?)");
            break;
        }

        renderedSamples = position + length;

        if (progress)
            progress ((double) renderedSamples / (double) totalLength);
    }

    processor.releaseResources();
    processor.setPlayHead (nullptr);

    if (outcome.failed())
        return outcome;

    // Closing the writer flushes the header; only then may the file replace the target.
    if (! writer->flush())
        return juce::Result::fail ("cannot write \"" + options.output.getFullPathName() + "\": flushing failed (disk full?)");
    writer.reset();

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot write \"" + options.output.getFullPathName() + "\": could not move the finished file into place");

    return juce::Result::ok();
}

} // namespace vornix
