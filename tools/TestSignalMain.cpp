// vornix-testsignal: writes the demo's input, a short riff that shows what a
// distortion does: plucked notes with decaying envelopes (drive and folding
// depend on level), a kick for the envelope follower, and a quiet tail for delays.
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double seconds = 6.0;

    // Returns zero before the onset, so a note can be added from the start of the buffer. Partial
    // p has amplitude 1/p², and the sum decays as exp(-t/decay).
    float pluck (double t, double frequency, double decay)
    {
        if (t < 0.0)
            return 0.0f;

        // A few odd and even partials, falling off like a plucked string.
        double value = 0.0;
        for (int partial = 1; partial <= 6; ++partial)
            value += std::sin (2.0 * juce::MathConstants<double>::pi * frequency * partial * t) / (partial * partial);

        return (float) (value * std::exp (-t / decay));
    }

    float kick (double t)
    {
        if (t < 0.0 || t > 0.4)
            return 0.0f;

        // This phase is the integral of a frequency of 50 + 60·exp(-30t) Hz, so the kick sweeps
        // from 110 Hz at t = 0 down towards 50 Hz.
        const double phase = 2.0 * juce::MathConstants<double>::pi * (50.0 * t + 60.0 * (1.0 - std::exp (-t * 30.0)) / 30.0);
        // The amplitude at the 0.4 s cutoff is exp(-3.6), about 0.027.
        return (float) (std::sin (phase) * std::exp (-t * 9.0));
    }
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: vornix-testsignal OUTPUT.wav" << std::endl;
        return 1;
    }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    // 6 s at 48 kHz gives 288000 samples per channel.
    const int length = (int) (seconds * sampleRate);
    juce::AudioBuffer<float> buffer (2, length);

    const double notes[] = { 110.0, 130.81, 146.83, 164.81, 110.0, 196.0, 164.81, 146.83 };
    // The eight notes start 0.5 s apart, at 0 to 3.5 s, which leaves about 2.5 s for the tail.
    const double beat = 0.5;

    for (int i = 0; i < length; ++i)
    {
        const double t = i / sampleRate;
        float left = 0.0f, right = 0.0f;

        for (int n = 0; n < 8; ++n)
        {
            const auto note = 0.35f * pluck (t - n * beat, notes[n], 0.6);
            // Note 0 has gains 1 on the left and 0.5 on the right, and note 7 has the mirror
            // image, so the riff moves across the stereo field.
            const auto pan = (float) n / 7.0f;
            left += note * (1.0f - 0.5f * pan);
            right += note * (0.5f + 0.5f * pan);
        }

        // Only even k is used, so kicks start at 0, 1, 2 and 3 s.
        for (int k = 0; k < 8; k += 2)
        {
            const auto thump = 0.5f * kick (t - k * beat);
            left += thump;
            right += thump;
        }

        buffer.setSample (0, i, left);
        buffer.setSample (1, i, right);
    }

    // The writer's scope ends before this block does, so the WAV is closed before it replaces the
    // target. On any earlier return, the target is left untouched.
    juce::TemporaryFile temporary (file);
    {
        juce::WavAudioFormat wav;
        auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());
        std::unique_ptr<juce::AudioFormatWriter> writer (stream->failedToOpen() ? nullptr
                                                         : wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));
        if (writer == nullptr)
        {
            std::cerr << "vornix-testsignal: error: cannot write " << file.getFullPathName() << std::endl;
            return 1;
        }
        // The writer now owns the stream. If creating the writer failed, the unique_ptr still owns
        // the stream and frees it.
        stream.release();

        if (! writer->writeFromAudioSampleBuffer (buffer, 0, length))
        {
            std::cerr << "vornix-testsignal: error: writing " << file.getFullPathName() << " failed" << std::endl;
            return 1;
        }
    }

    if (! temporary.overwriteTargetFileWithTemporary())
    {
        std::cerr << "vornix-testsignal: error: cannot move the signal to " << file.getFullPathName() << std::endl;
        return 1;
    }

    return 0;
}
