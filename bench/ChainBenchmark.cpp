// Cost of the whole processor per block at each oversampling factor, beside the
// floor set by the oversampling filters alone. Reported per sample and as a
// real-time factor (seconds of audio rendered per second of CPU).
#include "PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
    // Used both by prepareToPlay and by the real-time factor in reportRate, where seconds of audio
    // are samples divided by this rate.
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // The fixed seed of 42 gives every benchmark and every run the same samples; since nextFloat
    // lies in [0, 1), each sample lies in [-0.25, 0.25).
    void fillNoise (juce::AudioBuffer<float>& buffer)
    {
        juce::Random random (42);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, random.nextFloat() * 0.5f - 0.25f);
    }

    // Takes the value in the parameter's own units and converts it to the normalised 0..1 form
    // before setting it.
    void setParameter (QuorAudioPluginProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Google Benchmark divides kIsRate counters by elapsed seconds, and kInvert flips the result.
    // So 1000 iterations in 0.05 s are 512000 samples, giving 0.05 / (512000 × 1e-9) ≈ 97.7 ns per
    // sample. Those samples are 10.67 s of audio, so realtime_x is about 213.
    void reportRate (benchmark::State& state)
    {
        const auto samples = (double) state.iterations() * blockSize;
        state.SetItemsProcessed ((int64_t) samples);
        state.counters["ns_per_sample"] = benchmark::Counter (samples * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["realtime_x"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);
    }

    void BM_Chain (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        QuorAudioPluginProcessor processor;
        // The benchmark argument is passed as the oversampling parameter's own value, and all
        // settings are in place before prepareToPlay runs.
        setParameter (processor, "oversampling_parameter", (float) state.range (0));
        setParameter (processor, "drive_parameter", 60.0f);
        setParameter (processor, "vornix_parameter", 30.0f);
        setParameter (processor, "bit_depth_parameter", 50.0f);
        setParameter (processor, "delay_time", 250.0f);
        setParameter (processor, "lfo1_switch", 1.0f);
        setParameter (processor, "lfo1_amount", 0.5f);
        setParameter (processor, "lfo1", 2.0f);
        processor.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        // Filled once only: processBlock writes in place, so later iterations process the previous
        // iteration's output.
        fillNoise (buffer);

        for (auto _ : state)
        {
            processor.processBlock (buffer, midi);
            // Keeps the compiler from dropping processing whose result is never read.
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        reportRate (state);
    }

    void BM_OversamplingFloor (benchmark::State& state)
    {
        // Two channels with an oversampling index of range(0), giving a factor of 2 to the power
        // of the index; it has the same filter type and flags as the chain.
        juce::dsp::Oversampling<float> oversampling (2, (size_t) state.range (0),
                                                     juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
        oversampling.initProcessing (blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        fillNoise (buffer);
        juce::dsp::AudioBlock<float> block (buffer);

        for (auto _ : state)
        {
            // Up and back down with nothing in between, which times only the filters; the down
            // pass writes its result into block.
            oversampling.processSamplesUp (block);
            oversampling.processSamplesDown (block);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        reportRate (state);
    }

    // The same chain fed a decaying tail that has sunk into denormal range: it must
    // cost no more than normal input (denormals are flushed around the chain).
    void BM_ChainDenormalInput (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        QuorAudioPluginProcessor processor;
        setParameter (processor, "oversampling_parameter", (float) state.range (0));
        setParameter (processor, "delay_time", 250.0f);
        setParameter (processor, "delay_feedback", 0.9f);
        processor.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
        juce::MidiBuffer midi;
        fillNoise (input);
        input.applyGain (1.0e-39f); // every sample denormal
        if (state.range (1) == 0)
            fillNoise (input);      // the normal-input baseline

        for (auto _ : state)
        {
            // Each iteration restores the prepared input, because processBlock overwrites the
            // buffer. Without this, only the first block would see denormal input.
            buffer.makeCopyOf (input, true);
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        reportRate (state);
    }
} // namespace

BENCHMARK (BM_Chain)->DenseRange (0, 4)->Unit (benchmark::kMicrosecond);
// Four runs: factor indices 0 and 2, each with normal (0) and denormal (1) input.
BENCHMARK (BM_ChainDenormalInput)->ArgsProduct ({ { 0, 2 }, { 0, 1 } })->ArgNames ({ "factor", "denormal" })->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_OversamplingFloor)->DenseRange (0, 4)->Unit (benchmark::kMicrosecond);

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
