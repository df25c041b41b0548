/*
 * Gives each test a scratch folder under the system temp directory, named with a random hex
 * number; SetUp creates it and TearDown deletes it with its contents. writeSine fills the folder
 * with sine-wave inputs in the format their extension selects. open reads any file back through
 * the basic formats.
 */
#pragma once

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace vornix::test
{
// A scratch folder per test, removed afterwards.
class RendererFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("vornix-render-test-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Channel c plays 330 × (c + 1) Hz at amplitude 0.4. AIFF and FLAC are chosen by extension,
    // and WAV serves any other name.
    juce::File writeSine (const juce::String& name, int channels, double sampleRate, int length, int bits = 24)
    {
        auto file = folder.getChildFile (name);
        std::unique_ptr<juce::AudioFormat> format;
        if (file.hasFileExtension ("aif;aiff"))
            format = std::make_unique<juce::AiffAudioFormat>();
        else if (file.hasFileExtension ("flac"))
            format = std::make_unique<juce::FlacAudioFormat>();
        else
            format = std::make_unique<juce::WavAudioFormat>();

        juce::AudioBuffer<float> buffer (channels, length);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
                buffer.setSample (c, i, 0.4f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * (c + 1) * i / sampleRate));

        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), sampleRate, (unsigned int) channels, bits, {}, 0));
        EXPECT_NE (writer, nullptr);
        // The writer now owns the stream, so it is released here. The file is completed when the
        // writer is destroyed on return.
        stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, length);
        return file;
    }

    static std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file));
    }

    juce::File folder;
};
} // namespace vornix::test
