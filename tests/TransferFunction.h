/*
 * Estimates a processor's frequency response from a repeatable noise run. measure feeds the noise
 * through processBlock and records channel 0, then sums cross and input power spectra over
 * half-overlapping frames and divides them once, leaving one complex gain per bin in response. The
 * query methods index that vector through bin, which needs the stored rate; worstShortfallDb reads
 * all three measurements with the blend's bins, so they must share a sample rate.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <vector>

// White noise in, transfer function out: the cross spectrum of output and input
// over the input's power spectrum, averaged over Hann-windowed frames.
namespace vornix::test
{

class TransferFunction
{
public:
    // Frames are 16384 samples, so bins are rate / size apart, about 2.93 Hz at 48 kHz.
    static constexpr int order = 14;
    static constexpr int size = 1 << order;

    // Runs noise (the same on every channel, peak 0.25) through a prepared processor
    // in blocks of blockSize and measures channel 0. A second's warm-up is dropped.
    static TransferFunction measure (juce::AudioProcessor& processor, double sampleRate, int blockSize, int frames = 8)
    {
        const int warmUp = (int) sampleRate;
        // Frames overlap by half, so they need frames + 1 half-frames after the warm-up: at 48 kHz
        // with 8 frames that is 48000 + 9 * 8192 = 121728 samples, and the last frame ends exactly
        // at total.
        const int total = warmUp + (frames + 1) * size / 2;
        const int channels = processor.getTotalNumOutputChannels();

        std::vector<float> input ((size_t) total), output ((size_t) total);
        // A fixed seed feeds every run the same noise; nextFloat's [0, 1) becomes [-0.25, 0.25).
        juce::Random random (1234);
        for (auto& x : input)
            x = 0.5f * random.nextFloat() - 0.25f;

        juce::AudioBuffer<float> buffer (channels, blockSize);
        juce::MidiBuffer midi;
        for (int start = 0; start < total; start += blockSize)
        {
            const int length = std::min (blockSize, total - start);
            buffer.setSize (channels, length, false, false, true);
            for (int c = 0; c < channels; ++c)
                buffer.copyFrom (c, 0, input.data() + start, length);
            processor.processBlock (buffer, midi);
            std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + length, output.data() + start);
        }

        TransferFunction result;
        result.rate = sampleRate;
        std::vector<std::complex<double>> cross (size / 2 + 1), power (size / 2 + 1);
        juce::dsp::FFT fft (order);
        // JUCE's real-only transform works in place on twice size floats and leaves interleaved
        // real and imaginary pairs, so both buffers are cleared before each frame.
        std::vector<float> x ((size_t) size * 2), y ((size_t) size * 2);

        for (int frame = 0; frame < frames; ++frame)
        {
            const int offset = warmUp + frame * size / 2;
            std::fill (x.begin(), x.end(), 0.0f);
            std::fill (y.begin(), y.end(), 0.0f);
            for (int i = 0; i < size; ++i)
            {
                // Hann window; since both signals get it, its gain cancels in the ratio.
                const float w = 0.5f - 0.5f * (float) std::cos (2.0 * juce::MathConstants<double>::pi * i / size);
                x[(size_t) i] = w * input[(size_t) (offset + i)];
                y[(size_t) i] = w * output[(size_t) (offset + i)];
            }
            fft.performRealOnlyForwardTransform (x.data(), true);
            fft.performRealOnlyForwardTransform (y.data(), true);
            for (int k = 0; k <= size / 2; ++k)
            {
                const std::complex<double> X (x[(size_t) 2 * k], x[(size_t) 2 * k + 1]);
                const std::complex<double> Y (y[(size_t) 2 * k], y[(size_t) 2 * k + 1]);
                // Summing Y conj(X) and |X|^2 over frames and dividing once averages out output
                // noise uncorrelated with the input.
                cross[(size_t) k] += Y * std::conj (X);
                power[(size_t) k] += std::norm (X);
            }
        }

        result.response.resize (cross.size());
        for (size_t k = 0; k < cross.size(); ++k)
            result.response[k] = power[k].real() > 0.0 ? cross[k] / power[k].real() : 0.0;
        return result;
    }

    // Nearest bin: 1000 Hz at 48 kHz gives round(1000 * 16384 / 48000) = round(341.33) = 341.
    int bin (double hz) const { return (int) std::lround (hz * size / rate); }

    std::complex<double> at (double hz) const { return response[(size_t) bin (hz)]; }

    // The 1e-12 keeps a zero bin out of log10, flooring the result near -240 dB.
    double magnitudeDb (double hz) const { return 20.0 * std::log10 (std::abs (at (hz)) + 1.0e-12); }

    // The mean group delay between two frequencies, from the least-squares slope of the unwrapped phase.
    double groupDelaySamples (double fromHz, double toHz) const
    {
        double previous = 0.0, unwrapped = 0.0;
        double sumW = 0.0, sumP = 0.0, sumWW = 0.0, sumWP = 0.0;
        int count = 0;
        for (int k = bin (fromHz); k <= bin (toHz); ++k, ++count)
        {
            const double phase = std::arg (response[(size_t) k]);
            if (count > 0)
                unwrapped += std::remainder (phase - previous, 2.0 * juce::MathConstants<double>::pi);
            else
                unwrapped = phase;
            previous = phase;

            const double omega = 2.0 * juce::MathConstants<double>::pi * k / size;
            sumW += omega;
            sumP += unwrapped;
            sumWW += omega * omega;
            sumWP += omega * unwrapped;
        }
        // Least-squares slope of phase against omega in radians per sample; a pure delay of D
        // samples has phase -omega D, so the negated slope is D.
        const double slope = (count * sumWP - sumW * sumP) / (count * sumWW - sumW * sumW);
        return -slope;
    }

    // Lowest value of the blend's magnitude relative to the in-phase sum of two shares, in dB, over a band.
    static double worstShortfallDb (const TransferFunction& blend, const TransferFunction& dry, double dryGain,
                                    const TransferFunction& wet, double wetGain, double fromHz, double toHz, double* worstHz = nullptr)
    {
        // Any bin beats this start; a band with no bins returns 1e9 and leaves worstHz unchanged.
        double worst = 1.0e9;
        for (int k = blend.bin (fromHz); k <= blend.bin (toHz); ++k)
        {
            // Adding magnitudes gives the level the shares reach fully in phase, so 0 dB means the
            // blend matches it and negative values are loss.
            const double sum = dryGain * std::abs (dry.response[(size_t) k]) + wetGain * std::abs (wet.response[(size_t) k]);
            const double db = 20.0 * std::log10 ((std::abs (blend.response[(size_t) k]) + 1.0e-12) / (sum + 1.0e-12));
            if (db < worst)
            {
                worst = db;
                if (worstHz != nullptr)
                    *worstHz = k * blend.rate / size;
            }
        }
        return worst;
    }

    std::vector<std::complex<double>> response;
    double rate = 0.0;
};

} // namespace vornix::test
