#pragma once

#include "dsp/CrushStage.h"
#include "dsp/DelayStage.h"
#include "dsp/DriveStage.h"
#include "state/CompareSlots.h"
#include "state/EditHistory.h"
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

    // The oversampling factor in use: 1, 2, 4, 8 or 16, two to the power of the index.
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
    // The editor's size factor for this instance, or one of EditorScale's markers
    // (not chosen yet, restored from a chunk without a size).
    std::atomic<float> editorScale { 0.0f };

    // Undo and redo of the editor's changes; message thread.
    vornix::EditHistory editHistory;
    // The editor's A/B compare slots; message thread.
    vornix::CompareSlots compareSlots;
    // False when the last prepareToPlay could not have the delay's memory: the delay passes audio through.
    std::atomic<bool> delayLinesAvailable { true };

private:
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

    // Every row of the parameter table bound to its atomic, in table order.
    struct RawParameters
    {
        explicit RawParameters (juce::AudioProcessorValueTreeState&);

        // The parameter with this ID, which must be in the table.
        const RawValue& operator[] (const char* id) const noexcept;

        std::array<RawValue, vornix::numParameters> rows;
        std::array<vornix::LfoFields<const RawValue*>, vornix::numLfos> lfo;
    };

    // The rows the audio thread reads, looked up by name once at construction
    // instead of on every block.
    struct ChainRows
    {
        explicit ChainRows (const RawParameters&);

        const RawValue *oversampling, *envelopeFollower, *fxAmount, *outputVolume, *stereoWidth;
        const RawValue *hpResonance, *hpCutoff, *hpMix, *lpResonance, *lpCutoff, *lpMix;
        const RawValue *driveAmount, *crossfade, *driveMix, *vornixAmount, *vornixMix, *crushAmount, *crushMix;
        const RawValue *delayTime, *tapeWarble, *delayFeedback, *delayMix;
        // Each switched stage's on switch, by SwitchedStage.
        std::array<const RawValue*, numSwitchedStages> stageOn;
        // The parameter each LFO's swing centres on, by LFO.
        std::array<const RawValue*, vornix::numLfos> modulationBase;
    };

    // What each LFO modulates, by LFO index.
    enum class LfoTarget { highPassCutoff, drive, vornixAmount, crushAmount, delayTime, lowPassCutoff, effectAmount };

    // One LFO's route: the parameter its swing centres on, that value's conversion
    // to the target's units at the oversampling factor, and the target's setter.
    struct ModulationRoute
    {
        const char* baseId;
        float (*toTargetUnits) (float value, float factor) noexcept;
        void (*apply) (QuorAudioPluginProcessor&, float value) noexcept;
    };
    static const std::array<ModulationRoute, vornix::numLfos> modulationRoutes;

    float read (const char* id) const noexcept { return raw[id].get(); }
    bool isOn (const char* id) const noexcept { return vornix::ParameterTable::readsOn (read (id)); }
    static float read (const RawValue* value) noexcept { return value->get(); }
    static bool isOn (const RawValue* value) noexcept { return vornix::ParameterTable::readsOn (read (value)); }
    float factor() const noexcept { return (float) getOversamplingFactor(); }

    // Calls f (stage) for every stage of the chain, in chain order, for what
    // they all do alike (prepare, reset).
    template <typename Function>
    void forEachStage (Function&& f)
    {
        f (dcBlocker);
        f (highPass);
        f (driveStage);
        f (vornixStage);
        f (crushStage);
        f (delayStage);
        f (lowPass);
        f (compressor);
        f (widthStage);
        f (outputGain);
    }

    // Calls f (which, stage, onSwitch) for every stage with an on switch, in chain order.
    template <typename Function>
    void forEachSwitchedStage (Function&& f)
    {
        f (SwitchedStage::drive, driveStage, rows.stageOn[(size_t) SwitchedStage::drive]);
        f (SwitchedStage::vornix, vornixStage, rows.stageOn[(size_t) SwitchedStage::vornix]);
        f (SwitchedStage::crush, crushStage, rows.stageOn[(size_t) SwitchedStage::crush]);
        f (SwitchedStage::delay, delayStage, rows.stageOn[(size_t) SwitchedStage::delay]);
        f (SwitchedStage::lowPass, lowPass, rows.stageOn[(size_t) SwitchedStage::lowPass]);
    }

    void carryOutRequests() noexcept;
    // Whether the transfer sets the targets the LFOs move too (their plain values).
    enum class LfoTargets { set, leave };
    void transferParameters (LfoTargets lfoTargets) noexcept;
    bool lfoMoves (LfoTarget target) const noexcept;
    // Clears the chain and starts every smoother at the current settings.
    void startFromSettings();
    // Set by prepare and reset: the first block starts the smoothers at the settings of
    // that moment, since hosts often restore a project between prepare and playback.
    std::atomic<bool> startAtTargets { false };
    void transferFilter (vornix::ResonantFilter& filter, const RawValue* resonance, const RawValue* cutoff, const RawValue* mix,
                         bool setCutoff) noexcept;
    void transferLfoSettings() noexcept;
    void readHostPosition() noexcept;
    void applyLfoValues() noexcept;
    // Where LFO `lfo` at `amount` puts its target now, in the target's units.
    float modulatedValue (int lfo, float amount) const noexcept;

    // The control ticks of one stretch of host samples, worked out before its audio:
    // the stretch is cut into pieces that end at the ticks, and after each piece the
    // LFOs that are on move their targets. So every stage runs the whole stretch in
    // one go, except the ones an LFO moves, which run piece by piece and take each
    // move at its sample, whatever the host's block size.
    struct TickPlan
    {
        static constexpr int maxPieces = 64;

        int numPieces = 0;
        int length = 0;
        // Bit k: LFO k moves its target somewhere in the stretch.
        unsigned moving = 0;
        // Per piece: its end in host samples from the stretch's start, the LFOs
        // whose targets move after it and where to, and the envelope at its end.
        std::array<int, maxPieces> ends {};
        std::array<unsigned, maxPieces> moveBits {};
        std::array<std::array<float, vornix::numLfos>, maxPieces> values {};
        std::array<float, maxPieces> envelopes {};
        float envelopeBefore = 0.0f;

        bool movesAnywhere (LfoTarget target) const noexcept { return (moving & (1u << (unsigned) target)) != 0; }
        bool moves (size_t piece, LfoTarget target) const noexcept { return (moveBits[piece] & (1u << (unsigned) target)) != 0; }
        float value (size_t piece, LfoTarget target) const noexcept { return values[piece][(size_t) target]; }
    };
    TickPlan plan;

    // Plans the next stretch of at most `maximumLength` host samples, ticking the LFOs.
    void planControlTicks (int maximumLength) noexcept;
    // process (piece, index) for each piece of the plan in the oversampled stretch.
    template <typename Process>
    void forEachPiece (juce::dsp::AudioBlock<float> block, Process&& process) noexcept;
    // process (piece) over the oversampled stretch: in one go unless the LFO of
    // `target` moves it in the plan, else piece by piece with each move after its piece.
    template <typename Process>
    void runModulated (LfoTarget target, juce::dsp::AudioBlock<float> block, Process&& process) noexcept;
    // stage.process over the oversampled stretch in one go, with the plan's moves of its target.
    template <typename Stage>
    void processWithMoves (LfoTarget target, juce::dsp::AudioBlock<float> block, Stage& stage) noexcept;
    // The plan's last move of a target whose stage does not run, so its target still
    // follows the LFO (a smoother's target is all the earlier moves would leave).
    void applyPlannedMoves (LfoTarget target) noexcept;
    void followEnvelope (const juce::dsp::AudioBlock<float>& block) noexcept;
    void mixWetPieces (juce::dsp::AudioBlock<float>& upsampled) noexcept;
    void processHostBlock (juce::dsp::AudioBlock<float> block) noexcept;
    float wetProportion (float envelope) const noexcept;
    static void silenceNonFiniteInput (juce::dsp::AudioBlock<float>& block) noexcept;
    void processChain (juce::dsp::AudioBlock<float> block) noexcept;
    juce::dsp::Oversampling<float>& currentOversampler (size_t numChannels) noexcept;
    int oversamplerLatency (int index) const noexcept;
    int requestedOversamplingIndex() const noexcept;
    void switchOversamplingFactor() noexcept;

    RawParameters raw;
    ChainRows rows;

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
