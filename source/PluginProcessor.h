#pragma once

#include "dsp/CrushStage.h"
#include "dsp/DelayStage.h"
#include "dsp/DriveStage.h"
#include "dsp/DryWetBlend.h"
#include "dsp/FactorFade.h"
#include "dsp/LatencyDelay.h"
#include "dsp/LfoBank.h"
#include "dsp/OutputCompressor.h"
#include "dsp/OutputGain.h"
#include "state/ParameterTable.h"
#include "dsp/ResonantFilter.h"
#include "analysis/ScopeCapture.h"
#include "analysis/Spectra.h"
#include "dsp/StereoWidth.h"
#include "dsp/TailLength.h"
#include "dsp/VornixStage.h"
#include "LatencyPublisher.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <atomic>
#include <memory>

// One plug-in instance: the 77 parameters, the oversampled effect chain, the
// LFOs, the global dry/wet blend and the analysis feeds of the editor's views.
class QuorAudioPluginProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numOversamplingFactors = 5;

    QuorAudioPluginProcessor();
    ~QuorAudioPluginProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // setStateInformation that says whether the chunk was usable; an unusable one changes nothing.
    bool applyState (const void* data, int sizeInBytes);
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Restarts one LFO at phase 0. Safe from any thread: the audio thread carries
    // the request out at the start of its next block.
    void resetLfoPhase (int index);

    // The stages with an on switch, in chain order.
    enum class SwitchedStage { drive, vornix, crush, delay, lowPass };
    static constexpr int numSwitchedStages = 5;

    // The editor's switches move a stage's on-gain target to 1 or 0 at once. Safe
    // from any thread: carried out by the audio thread at the start of its next block.
    void requestStageOnGain (SwitchedStage stage, bool on);

    // The request waiting for the next block: 1 on, 0 off, -1 none.
    int getPendingStageOnGain (SwitchedStage stage) const noexcept
    {
        return pendingOnGains[(size_t) stage].load (std::memory_order_acquire);
    }

    // Oversampling factor index 0..4 (factor 1, 2, 4, 8, 16).
    int getOversamplingFactor() const noexcept { return 1 << oversamplingIndex.load (std::memory_order_relaxed); }

    // Position inside the beat, 1/960 beat, from a time signature and a position in quarter notes.
    static int computeBeatTick (int numerator, int denominator, double ppqPosition) noexcept;

    // The smoother targets the modulation writes, as the chain will see them.
    // Audio-thread state: read it only while no block runs (tests, offline work).
    struct ModulationTargets
    {
        float highPassCutoff, drive, vornixAmount, crushAmount, delayTime, lowPassCutoff, effectAmount, delayFeedback;
        float driveOnGain, vornixOnGain, crushOnGain, delayOnGain, lowPassOnGain;
    };
    ModulationTargets getModulationTargets() const noexcept;

    const vornix::LfoBank& getLfos() const noexcept { return lfos; }

    // The editor's waveform buttons record the choice they make; the audio thread
    // takes the waveform itself from the type parameter at its next block.
    void setLfoWaveform (int index, int choice) noexcept { lfos.storeWaveform (index, choice); }
    const vornix::ScopeCapture& getScopeCapture() const noexcept { return scopeCapture; }
    vornix::Spectra<float>& getAnalyser() noexcept { return analyser; }
    int getBeatTick() const noexcept { return beatTick; }
    float getTempoBpm() const noexcept { return tempoBpm; }

    juce::AudioProcessorValueTreeState parameters;

    // Shared with the editor; single words, relaxed, nothing orders them.
    std::atomic<float> envelopeValue { 0.0f };
    std::atomic<int> oversamplingIndex { 0 };
    std::atomic<int> currentPresetIndex { 1 };
    std::atomic<int> processChannels { 0 };
    std::atomic<int> linkEnabled { 0 };
    std::atomic<float> driveLinkValue { 0.0f };
    std::atomic<float> vornixLinkValue { 0.0f };
    std::atomic<int> driveTouched { 0 };
    std::atomic<int> vornixTouched { 0 };

private:
    // Cached atomics of the parameter tree, read where they are used.
    // A parameter's atomic with its range. The framework lets a host store values
    // outside the range and even NaN; reads are limited to the range, and a
    // non-finite value reads as the parameter's default.
    struct RawValue
    {
        const std::atomic<float>* value = nullptr;
        float minimum = 0.0f, maximum = 1.0f, fallback = 0.0f;

        float get() const noexcept
        {
            const float v = value->load (std::memory_order_relaxed);
            return std::isnan (v) ? fallback : juce::jlimit (minimum, maximum, v);
        }
    };

    struct RawParameters
    {
        explicit RawParameters (juce::AudioProcessorValueTreeState&);
        static RawValue bind (juce::AudioProcessorValueTreeState&, const char* id);

        RawValue hpCutoff;
        RawValue hpResonance;
        RawValue hpMix;
        RawValue driveOn;
        RawValue driveAmount;
        RawValue crossfade;
        RawValue driveMix;
        RawValue vornixOn;
        RawValue vornixAmount;
        RawValue vornixMix;
        RawValue crushOn;
        RawValue crushAmount;
        RawValue crushMix;
        RawValue delayOn;
        RawValue delayTime;
        RawValue tapeWarble;
        RawValue delayFeedback;
        RawValue delayMix;
        RawValue lpCutoff;
        RawValue lpResonance;
        RawValue lpOn;
        RawValue lpMix;
        RawValue fxAmount;
        RawValue envelopeFollower;
        RawValue outputVolume;
        RawValue stereoWidth;
        RawValue oversampling;

        struct Lfo
        {
            RawValue amount;
            RawValue rate;
            RawValue sub;
            RawValue onSwitch;
            RawValue sync;
            RawValue type;
        };
        std::array<Lfo, vornix::numLfos> lfo;
    };

    static float read (const RawValue& value) noexcept { return value.get(); }
    static bool isOn (const RawValue& value) noexcept { return vornix::ParameterTable::readsOn (read (value)); }
    float factor() const noexcept { return (float) getOversamplingFactor(); }

    void carryOutRequests() noexcept;
    void transferParameters() noexcept;
    void transferFilter (vornix::ResonantFilter& filter, const RawValue& resonance,
                         const RawValue& cutoff, const RawValue& mix) noexcept;
    void transferLfoSettings() noexcept;
    void readHostPosition() noexcept;
    void runControlTicks (int numSamples) noexcept;
    void applyLfoValues() noexcept;
    void applyModulation (int lfo, float value) noexcept;
    void processHostBlock (juce::dsp::AudioBlock<float> block) noexcept;
    float wetProportion() const noexcept;
    static void silenceNonFiniteInput (juce::dsp::AudioBlock<float>& block) noexcept;
    void processChain (juce::dsp::AudioBlock<float> block) noexcept;
    juce::dsp::Oversampling<float>& currentOversampler (size_t numChannels) noexcept;
    int oversamplerLatency (int index) const noexcept;
    int requestedOversamplingIndex() const noexcept;
    void switchOversamplingFactor() noexcept;

    RawParameters raw;

    juce::AudioPlayHead::PositionInfo positionInfo;
    float tempoBpm = 120.0f;
    int beatTick = 0;
    bool transportPlaying = false;
    vornix::ScopeCapture scopeCapture;

    std::array<std::unique_ptr<juce::dsp::Oversampling<float>>, numOversamplingFactors> stereoOversamplers;
    std::array<std::unique_ptr<juce::dsp::Oversampling<float>>, numOversamplingFactors> monoOversamplers;
    static constexpr float dcBlockerCutoff = 5.0f;

    vornix::DryWetBlend blend;
    vornix::LatencyDelay passThrough;
    vornix::FactorFade factorFade;
    float effectAmount = 0.0f;

    vornix::ResonantFilter dcBlocker;
    vornix::ResonantFilter highPass;
    vornix::ResonantFilter lowPass;
    vornix::DriveStage driveStage;
    vornix::VornixStage vornixStage;
    vornix::CrushStage crushStage;
    vornix::DelayStage delayStage;
    vornix::OutputCompressor compressor;
    vornix::StereoWidth widthStage;
    vornix::OutputGain outputGain;
    juce::dsp::BallisticsFilter<float> envelopeFollower;
    vornix::Spectra<float> analyser;
    vornix::LfoBank lfos;

    // Bit k set: LFO k is to restart at phase 0 at the next block.
    std::atomic<juce::uint32> pendingPhaseResets { 0 };
    // Per switched stage: the on-gain target to apply at the next block, or -1 for none.
    std::array<std::atomic<int>, numSwitchedStages> pendingOnGains { { { -1 }, { -1 }, { -1 }, { -1 }, { -1 } } };

    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;
    int preparedChannels = 0;
    juce::AudioBuffer<float> bypassScratch;

    LatencyPublisher latencyPublisher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorAudioPluginProcessor)
};
