/*
 * Helpers shared by the processor tests, used in the order a host would use them. A test builds a
 * QuorAudioPluginProcessor, writes parameters in their own units with setRaw (each write becomes a
 * host-notified change), and prepares the processor with prepareToPlay or prepareLayout. It then
 * feeds blocks of fillSine, either from the test itself or from an AudioThread, which loops on its
 * own thread while the test thread changes state and later reads back its atomic counters.
 * FixedPlayHead supplies a fixed tempo, signature and position to code that asks the play head.
 */
#pragma once

#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

// A prepared processor and helpers to set parameters and run blocks, as a host would.
namespace vornix::test
{

// Searches linearly for a ranged parameter with this id. It converts the value from the
// parameter's own units to 0..1 through the parameter's range and sends it as a host automation
// change. An unknown id records a non-fatal failure, so the test goes on with that parameter
// unchanged.
inline void setRaw (juce::AudioProcessor& processor, const juce::String& id, float value)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->getParameterID() == id)
        {
            ranged->setValueNotifyingHost (ranged->convertTo0to1 (value));
            return;
        }

    ADD_FAILURE() << "no parameter " << id;
}

// Reads the value in the parameter's own units, the same units that setRaw takes, so a
// setRaw/getRaw round trip compares like with like.
inline float getRaw (QuorAudioPluginProcessor& processor, const juce::String& id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

// Every channel gets the same signal. Passing start as the running sample count keeps the phase
// continuous across blocks: with 480-sample blocks, block 3 starts at sample 1440.
inline void fillSine (juce::AudioBuffer<float>& buffer, double frequency, double sampleRate, float level, juce::int64 start = 0)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (double) (start + i) / sampleRate));
}

// Puts the same channel set on one input and one output bus. It returns false without preparing
// when the processor rejects that layout, so the caller can assert on it.
inline bool prepareLayout (QuorAudioPluginProcessor& processor, const juce::AudioChannelSet& set, double sampleRate, int blockSize)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    if (! processor.setBusesLayout (layout))
        return false;

    processor.prepareToPlay (sampleRate, blockSize);
    return true;
}

// A play head at one position with one time signature, standing still unless playing is set.
class FixedPlayHead : public juce::AudioPlayHead
{
public:
    // playing starts false, so the reported position stands still until a test sets it.
    FixedPlayHead (double bpmToUse, int numerator, int denominator, double ppq)
        : bpm (bpmToUse), signature { numerator, denominator }, ppqPosition (ppq)
    {
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (signature);
        info.setPpqPosition (ppqPosition);
        info.setIsPlaying (playing);
        return info;
    }

    double bpm;
    juce::AudioPlayHead::TimeSignature signature;
    double ppqPosition;
    bool playing = false;
};

// Runs blocks of a sine on a thread of its own, as a host's audio thread does,
// until stopped. With bypassEvery = n, every n-th block goes through the host's
// bypass instead.
class AudioThread
{
public:
    // The thread starts in the member initialiser, so the loop is already running when the
    // constructor returns.
    AudioThread (QuorAudioPluginProcessor& processor, double sampleRate, int blockSize, double frequency, int bypassEvery = 0)
        : thread ([this, &processor, sampleRate, blockSize, frequency, bypassEvery]
                  {
                      juce::AudioBuffer<float> buffer (2, blockSize);
                      juce::MidiBuffer midi;
                      juce::int64 position = 0;
                      while (running.load())
                      {
                          fillSine (buffer, frequency, sampleRate, 0.5f, position);
                          position += blockSize;
                          // blocks counts the blocks already done. With bypassEvery = 4, blocks 3,
                          // 7, 11 and so on go through processBlockBypassed; 0 turns this off.
                          if (bypassEvery > 0 && blocks.load() % bypassEvery == bypassEvery - 1)
                              processor.processBlockBypassed (buffer, midi);
                          else
                              processor.processBlock (buffer, midi);

                          // Once any sample is non-finite, finite stays false for the rest of the
                          // run, so a single bad block is still reported at the end.
                          for (int c = 0; c < 2; ++c)
                              for (int i = 0; i < blockSize; ++i)
                                  if (! std::isfinite (buffer.getSample (c, i)))
                                      finite = false;
                          ++blocks;
                      }
                  })
    {
    }

    // Joins the thread before the object goes away. The processor is held by reference, so it must
    // outlive this object.
    ~AudioThread() { stop(); }

    // running is checked only between blocks, so join waits for the current block to finish. After
    // the join, joinable is false, so a second call (for example from the destructor) does nothing
    // more.
    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    int blockCount() const noexcept { return blocks.load(); }
    bool everySampleFinite() const noexcept { return finite.load(); }

private:
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    // It is declared after the atomics, so they are initialised before the lambda can read them;
    // moving it up would let the thread see unconstructed members.
    std::thread thread;
};

} // namespace vornix::test
