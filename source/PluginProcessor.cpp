#include "PluginProcessor.h"

#include "state/EditorScale.h"
#include "state/ParameterState.h"
#include "dsp/StageHelpers.h"
#include "gui/PluginEditor.h"

#include <cmath>
#include <type_traits>
#include <utility>

using vornix::ParameterTable;

namespace
{
    juce::dsp::ProcessContextReplacing<float> replacing (juce::dsp::AudioBlock<float>& block)
    {
        return juce::dsp::ProcessContextReplacing<float> (block);
    }

    // A phase reset is a momentary push, not a setting to step back to.
    bool isRecordedEdit (const juce::AudioProcessorParameter& parameter)
    {
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (&parameter);
        return ranged != nullptr && ! ranged->getParameterID().endsWith ("_reset");
    }

    // Tempo divisions of a synced LFO, in cycles per beat.
    constexpr std::array<float, 5> syncMultipliers { 0.5f, 1.0f, 2.0f, 4.0f, 8.0f };
}

QuorAudioPluginProcessor::RawParameters::RawParameters (juce::AudioProcessorValueTreeState& tree)
{
    const auto& table = ParameterTable::rows();

    for (size_t row = 0; row < table.size(); ++row)
    {
        const auto& spec = table[row];
        const auto* value = tree.getRawParameterValue (spec.id);
        jassert (value != nullptr);
        rows[row] = { value, spec.minimum, spec.maximum, spec.defaultValue };
    }

    for (size_t k = 0; k < lfo.size(); ++k)
    {
        const auto& ids = ParameterTable::lfoIds()[k];
        lfo[k] = { &(*this)[ids.amount], &(*this)[ids.rate], &(*this)[ids.sub], &(*this)[ids.onSwitch],
                   &(*this)[ids.sync], &(*this)[ids.type], &(*this)[ids.reset] };
    }
}

const QuorAudioPluginProcessor::RawValue& QuorAudioPluginProcessor::RawParameters::operator[] (const char* id) const noexcept
{
    const int row = ParameterTable::indexOf (id);
    jassert (row >= 0);
    return rows[(size_t) row];
}

QuorAudioPluginProcessor::ChainRows::ChainRows (const RawParameters& raw)
    : oversampling (&raw[vornix::ids::oversampling]), envelopeFollower (&raw[vornix::ids::envelopeFollower]),
      fxAmount (&raw[vornix::ids::fxAmount]), outputVolume (&raw[vornix::ids::outputVolume]),
      stereoWidth (&raw[vornix::ids::stereoWidth]),
      hpResonance (&raw[vornix::ids::hpResonance]), hpCutoff (&raw[vornix::ids::hpCutoff]), hpMix (&raw[vornix::ids::hpMix]),
      lpResonance (&raw[vornix::ids::lpResonance]), lpCutoff (&raw[vornix::ids::lpCutoff]), lpMix (&raw[vornix::ids::lpMix]),
      driveAmount (&raw[vornix::ids::driveAmount]), crossfade (&raw[vornix::ids::crossfade]), driveMix (&raw[vornix::ids::driveMix]),
      vornixAmount (&raw[vornix::ids::vornixAmount]), vornixMix (&raw[vornix::ids::vornixMix]),
      crushAmount (&raw[vornix::ids::crushAmount]), crushMix (&raw[vornix::ids::crushMix]),
      delayTime (&raw[vornix::ids::delayTime]), tapeWarble (&raw[vornix::ids::tapeWarble]),
      delayFeedback (&raw[vornix::ids::delayFeedback]), delayMix (&raw[vornix::ids::delayMix]),
      stageOn { &raw[vornix::ids::driveOn], &raw[vornix::ids::vornixOn], &raw[vornix::ids::crushOn],
                &raw[vornix::ids::delayOn], &raw[vornix::ids::lpOn] }
{
    for (size_t k = 0; k < modulationBase.size(); ++k)
        modulationBase[k] = &raw[modulationRoutes[k].baseId];
}

namespace
{
    // Cutoffs are set for the oversampled rate, delay times in seconds times the factor.
    float cutoffAtFactor (float hz, float factor) noexcept { return hz / factor; }
    float delayTimeAtFactor (float milliseconds, float factor) noexcept { return milliseconds * factor / 1000.0f; }
    float sameAtAnyFactor (float value, float) noexcept { return value; }

    // Whether a stage takes its LFO's target moves inside a block (and so runs the block in one go).
    template <typename Stage, typename = void>
    constexpr bool takesTargetMoves = false;

    template <typename Stage>
    constexpr bool takesTargetMoves<Stage, std::void_t<decltype (std::declval<Stage&>().process (
        std::declval<const juce::dsp::ProcessContextReplacing<float>&>(), vornix::TargetMoves {}))>> = true;
}

// Indexed by LfoTarget, which is the LFO's index.
const std::array<QuorAudioPluginProcessor::ModulationRoute, vornix::numLfos> QuorAudioPluginProcessor::modulationRoutes { {
    { vornix::ids::hpCutoff, cutoffAtFactor, [] (QuorAudioPluginProcessor& p, float v) noexcept { p.highPass.setCutoff (v); } },
    { vornix::ids::driveAmount, sameAtAnyFactor, [] (QuorAudioPluginProcessor& p, float v) noexcept { p.driveStage.setDrive (v); } },
    { vornix::ids::vornixAmount, sameAtAnyFactor, [] (QuorAudioPluginProcessor& p, float v) noexcept { p.vornixStage.setAmount (v); } },
    { vornix::ids::crushAmount, sameAtAnyFactor, [] (QuorAudioPluginProcessor& p, float v) noexcept { p.crushStage.setAmount (v); } },
    { vornix::ids::delayTime, delayTimeAtFactor, [] (QuorAudioPluginProcessor& p, float v) noexcept { p.delayStage.setDelayTime (v); } },
    { vornix::ids::lpCutoff, cutoffAtFactor, [] (QuorAudioPluginProcessor& p, float v) noexcept { p.lowPass.setCutoff (v); } },
    { vornix::ids::fxAmount, sameAtAnyFactor, [] (QuorAudioPluginProcessor& p, float v) noexcept { p.effectAmount = v; } },
} };

QuorAudioPluginProcessor::QuorAudioPluginProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "vrak", ParameterTable::createLayout()),
      editHistory (*this, parameters.state, isRecordedEdit),
      compareSlots (*this, editHistory),
      raw (parameters),
      rows (raw),
      latencyPublisher (*this, [this] { return preparedSampleRate > 0.0 ? oversamplerLatency (requestedOversamplingIndex()) : getLatencySamples(); })
{
    // Parameters re-attach to a fresh tree of the same type, keeping their defaults.
    parameters.replaceState (juce::ValueTree ("vrak"));

    using Oversampling = juce::dsp::Oversampling<float>;
    for (size_t k = 0; k < (size_t) numOversamplingFactors; ++k)
    {
        stereoOversamplers[k] = std::make_unique<Oversampling> (2, k, Oversampling::filterHalfBandPolyphaseIIR, true, false);
        monoOversamplers[k] = std::make_unique<Oversampling> (1, k, Oversampling::filterHalfBandPolyphaseIIR, true, false);
    }

    setLatencySamples (oversamplerLatency (0));
}

QuorAudioPluginProcessor::~QuorAudioPluginProcessor() = default;

const juce::String QuorAudioPluginProcessor::getName() const
{
    return "Vornix";
}

void QuorAudioPluginProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const int channels = juce::jmin (getMainBusNumInputChannels(), getMainBusNumOutputChannels());
    processChannels.store (channels, std::memory_order_relaxed);
    maximumBlockSize = juce::jmax (1, maximumBlockSize);

    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) maximumBlockSize, (juce::uint32) juce::jmax (1, channels) };

    scopeCapture.setSampleRate (sampleRate);

    for (auto* bank : { &stereoOversamplers, &monoOversamplers })
        for (auto& oversampler : *bank)
            oversampler->initProcessing ((size_t) maximumBlockSize);

    forEachStage ([&spec] (auto& stage) { stage.prepare (spec); });
    delayLinesAvailable.store (delayStage.hasLines(), std::memory_order_relaxed);

    auto setUpFilter = [] (vornix::ResonantFilter& filter, vornix::ResonantFilter::FilterType type, float cutoff)
    {
        filter.setRampLength (vornix::stage::rampSeconds);
        filter.setType (type);
        filter.setResonance (0.707f);
        filter.setCutoff (cutoff);
        filter.setMix (1.0f);
        filter.updateCoefficients();
        filter.setOnGain (1.0f);
    };

    setUpFilter (dcBlocker, vornix::ResonantFilter::FilterType::highPass, dcBlockerCutoff);
    setUpFilter (highPass, vornix::ResonantFilter::FilterType::highPass, 5.0f);
    setUpFilter (lowPass, vornix::ResonantFilter::FilterType::lowPass, 19999.0f);

    blend.prepare ((int) spec.numChannels, maximumBlockSize << (numOversamplingFactors - 1));
    factorFade.prepare (sampleRate);
    int longestLatency = 0;
    for (int index = 0; index < numOversamplingFactors; ++index)
        longestLatency = juce::jmax (longestLatency, oversamplerLatency (index));
    passThrough.prepare (juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels()), longestLatency);
    bypassScratch.setSize (2, maximumBlockSize);
    envelopeFollower.prepare (spec);
    envelopeFollower.setAttackTime (10.0f);
    envelopeFollower.setReleaseTime (100.0f);
    envelopeFollower.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::RMS);

    lfos.prepare (sampleRate, maximumBlockSize);

    preparedSampleRate = sampleRate;
    preparedBlockSize = maximumBlockSize;
    preparedChannels = (int) spec.numChannels;

    reset();
    setLatencySamples (oversamplerLatency (oversamplingIndex.load (std::memory_order_relaxed)));
}

void QuorAudioPluginProcessor::releaseResources()
{
}

void QuorAudioPluginProcessor::reset()
{
    startFromSettings();
    startAtTargets.store (true, std::memory_order_relaxed);
}

void QuorAudioPluginProcessor::startFromSettings()
{
    // The smoothers' resets below land on these targets, so playback starts at the
    // settings' level instead of gliding up from the defaults of fresh objects.
    oversamplingIndex.store (requestedOversamplingIndex(), std::memory_order_relaxed);
    factorFade.reset();
    transferParameters (LfoTargets::set);
    blend.setSampleRate (preparedSampleRate * factor());
    blend.setWetProportion (wetProportion (envelopeValue.load (std::memory_order_relaxed)));

    lfos.reset();

    for (auto* bank : { &stereoOversamplers, &monoOversamplers })
        for (auto& oversampler : *bank)
            oversampler->reset();

    forEachStage ([] (auto& stage) { stage.reset(); });
    blend.reset();
    passThrough.reset();
}

void QuorAudioPluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Denormals are flushed for the whole block, not only the chain: the dry/wet
    // mixer and the envelope follower otherwise crawl on a tail fading into them.
    juce::ScopedNoDenormals noDenormals;

    const int inputChannels = getTotalNumInputChannels();
    for (int channel = inputChannels; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    carryOutRequests();
    // Nothing has sounded since prepare or reset, so settings that arrived meanwhile
    // are where playback starts, not where a glide from the old ones ends.
    if (startAtTargets.exchange (false, std::memory_order_relaxed))
        startFromSettings();
    transferParameters (LfoTargets::leave);
    readHostPosition();

    if (preparedSampleRate <= 0.0)
        return;

    // Channels beyond the processed pair pass through, delayed like the pair.
    passThrough.process (buffer, 2, oversamplerLatency (oversamplingIndex.load (std::memory_order_relaxed)));

    const auto activeChannels = (size_t) std::min ({ buffer.getNumChannels(), 2, preparedChannels });
    juce::dsp::AudioBlock<float> block (buffer);
    block = block.getSubsetChannelBlock (0, activeChannels);

    // The settings just transferred are the plain ones; the last tick's LFO values hold until the next tick.
    applyLfoValues();

    // The chain runs in stretches no longer than the host promised at prepare (hosts
    // may send more) that end at a factor switch; inside a stretch, modulation lands
    // on the control ticks' samples whatever the host's block size.
    for (size_t start = 0; start < block.getNumSamples();)
    {
        planControlTicks ((int) std::min ({ (size_t) preparedBlockSize, block.getNumSamples() - start,
                                            (size_t) factorFade.samplesUntilSwitch() }));
        processHostBlock (block.getSubBlock (start, (size_t) plan.length));
        start += (size_t) plan.length;

        if (factorFade.switchDue())
            switchOversamplingFactor();
    }

    analyser.pushSamples (buffer.getReadPointer (0), buffer.getNumSamples());

    scopeCapture.capture (buffer);
}

void QuorAudioPluginProcessor::processHostBlock (juce::dsp::AudioBlock<float> block) noexcept
{
    silenceNonFiniteInput (block);
    followEnvelope (block);
    processChain (block);
    outputGain.process (replacing (block));
    factorFade.process (block);
}

void QuorAudioPluginProcessor::followEnvelope (const juce::dsp::AudioBlock<float>& block) noexcept
{
    float envelope = envelopeValue.load (std::memory_order_relaxed);
    plan.envelopeBefore = envelope;

    for (int piece = 0, i = 0; piece < plan.numPieces; ++piece)
    {
        if (block.getNumChannels() > 0)
            for (; i < plan.ends[(size_t) piece]; ++i)
                envelope = envelopeFollower.processSample (0, block.getSample (0, i));

        plan.envelopes[(size_t) piece] = envelope;
    }

    envelopeValue.store (envelope, std::memory_order_relaxed);
}

float QuorAudioPluginProcessor::wetProportion (float envelope) const noexcept
{
    const float proportion = isOn (rows.envelopeFollower) ? envelope : effectAmount / 100.0f;
    // NaN fails both comparisons of jlimit's clamp, so test it explicitly.
    return std::isnan (proportion) ? 0.0f : juce::jlimit (0.0f, 1.0f, proportion);
}

void QuorAudioPluginProcessor::silenceNonFiniteInput (juce::dsp::AudioBlock<float>& block) noexcept
{
    // A NaN or infinity from a broken plug-in upstream would live on for good in the
    // oversampling filters and the envelope follower; finite input is left untouched.
    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto* samples = block.getChannelPointer (channel);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }
}

void QuorAudioPluginProcessor::processChain (juce::dsp::AudioBlock<float> block) noexcept
{
    auto& oversampler = currentOversampler (block.getNumChannels());
    auto upsampled = oversampler.processSamplesUp (block);

    // Both shares of the blend pass the same oversampling filters.
    blend.pushDrySamples (upsampled);

    runModulated (LfoTarget::highPassCutoff, upsampled, [this] (juce::dsp::AudioBlock<float> piece)
    {
        vornix::ResonantFilter::processCascade (dcBlocker, highPass, replacing (piece));
    });

    // A stage switched on is raised to full on-gain before it runs, so its first
    // block after an off period is not silenced by the 0 left from that period.
    forEachSwitchedStage ([this, &upsampled] (SwitchedStage which, auto& stage, const RawValue* onSwitch)
    {
        const bool on = isOn (onSwitch);
        // The LFOs after the first move the switched stages, in the same order.
        const auto target = static_cast<LfoTarget> ((int) which + 1);

        if (on)
        {
            stage.setOnGain (1.0f);

            if constexpr (takesTargetMoves<std::decay_t<decltype (stage)>>)
                processWithMoves (target, upsampled, stage);
            else
                runModulated (target, upsampled, [&stage] (juce::dsp::AudioBlock<float> piece) { stage.process (replacing (piece)); });
        }
        else
        {
            applyPlannedMoves (target);
        }

        stage.setOnGain (on ? 1.0f : 0.0f);
    });

    // The compressor's channels share one last output, handed on from channel to
    // channel at the end of each call: it runs piece by piece, as it always has, so
    // the hand-overs stay on the same samples.
    forEachPiece (upsampled, [this] (juce::dsp::AudioBlock<float> piece, size_t) { compressor.process (replacing (piece)); });

    if (upsampled.getNumChannels() == 2)
        widthStage.process (replacing (upsampled));

    mixWetPieces (upsampled);
    oversampler.processSamplesDown (block);
}

template <typename Process>
void QuorAudioPluginProcessor::forEachPiece (juce::dsp::AudioBlock<float> block, Process&& process) noexcept
{
    const auto factor = block.getNumSamples() / (size_t) plan.length;

    for (size_t piece = 0, from = 0; piece < (size_t) plan.numPieces; ++piece)
    {
        const auto to = (size_t) plan.ends[piece] * factor;
        process (block.getSubBlock (from, to - from), piece);
        from = to;
    }
}

template <typename Process>
void QuorAudioPluginProcessor::runModulated (LfoTarget target, juce::dsp::AudioBlock<float> block, Process&& process) noexcept
{
    const auto lfo = (size_t) target;

    if (! plan.movesAnywhere (target))
    {
        process (block);
        return;
    }

    forEachPiece (block, [&] (juce::dsp::AudioBlock<float> piece, size_t index)
    {
        process (piece);

        if (plan.moves (index, target))
            modulationRoutes[lfo].apply (*this, plan.value (index, target));
    });
}

template <typename Stage>
void QuorAudioPluginProcessor::processWithMoves (LfoTarget target, juce::dsp::AudioBlock<float> block, Stage& stage) noexcept
{
    const auto factor = block.getNumSamples() / (size_t) plan.length;
    std::array<size_t, TickPlan::maxPieces> offsets;
    std::array<float, TickPlan::maxPieces> values;
    size_t count = 0;

    for (size_t piece = 0; piece < (size_t) plan.numPieces; ++piece)
    {
        if (plan.moves (piece, target))
        {
            offsets[count] = (size_t) plan.ends[piece] * factor;
            values[count++] = plan.value (piece, target);
        }
    }

    stage.process (replacing (block), vornix::TargetMoves (offsets.data(), values.data(), count));
}

void QuorAudioPluginProcessor::applyPlannedMoves (LfoTarget target) noexcept
{
    for (auto piece = (size_t) plan.numPieces; piece-- > 0;)
    {
        if (plan.moves (piece, target))
        {
            modulationRoutes[(size_t) target].apply (*this, plan.value (piece, target));
            return;
        }
    }
}

void QuorAudioPluginProcessor::mixWetPieces (juce::dsp::AudioBlock<float>& upsampled) noexcept
{
    // The proportion follows the envelope and "FX Amount" piece by piece; pieces
    // that keep it are mixed in one go.
    const auto lfo = (size_t) LfoTarget::effectAmount;
    const auto factor = upsampled.getNumSamples() / (size_t) plan.length;
    auto proportion = wetProportion (plan.envelopeBefore);
    blend.setWetProportion (proportion);

    for (size_t piece = 0, from = 0; piece < (size_t) plan.numPieces; ++piece)
    {
        if (plan.moves (piece, LfoTarget::effectAmount))
            modulationRoutes[lfo].apply (*this, plan.value (piece, LfoTarget::effectAmount));

        const auto next = wetProportion (plan.envelopes[piece]);
        const bool last = piece + 1 == (size_t) plan.numPieces;

        if (next == proportion && ! last)
            continue;

        const auto to = (size_t) plan.ends[piece] * factor;
        auto run = upsampled.getSubBlock (from, to - from);
        blend.mixWetSamples (run, from);
        from = to;

        proportion = next;
        blend.setWetProportion (proportion);
    }
}

void QuorAudioPluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The host compensates the chain's latency, so its bypass must be delayed just as much.
    if (preparedSampleRate <= 0.0)
        return;

    // The oversampling filters keep hearing the input, so the chain resumes from the
    // present instead of from what they held when the bypass began.
    const auto channels = (size_t) std::min ({ buffer.getNumChannels(), 2, preparedChannels });
    auto& oversampler = currentOversampler (channels);
    for (int start = 0; start < buffer.getNumSamples(); start += preparedBlockSize)
    {
        const int length = juce::jmin (preparedBlockSize, buffer.getNumSamples() - start);
        for (int channel = 0; channel < (int) channels; ++channel)
            bypassScratch.copyFrom (channel, 0, buffer, channel, start, length);

        auto piece = juce::dsp::AudioBlock<float> (bypassScratch).getSubsetChannelBlock (0, channels).getSubBlock (0, (size_t) length);
        oversampler.processSamplesUp (piece);
        oversampler.processSamplesDown (piece);
    }

    passThrough.process (buffer, 0, oversamplerLatency (oversamplingIndex.load (std::memory_order_relaxed)));
}

juce::dsp::Oversampling<float>& QuorAudioPluginProcessor::currentOversampler (size_t numChannels) noexcept
{
    const auto index = (size_t) oversamplingIndex.load (std::memory_order_relaxed);
    return numChannels == 2 ? *stereoOversamplers[index] : *monoOversamplers[index];
}

int QuorAudioPluginProcessor::oversamplerLatency (int index) const noexcept
{
    // The filters' delay is fractional; hosts compensate whole samples.
    return (int) std::lround (stereoOversamplers[(size_t) index]->getLatencyInSamples());
}

int QuorAudioPluginProcessor::requestedOversamplingIndex() const noexcept
{
    return juce::jlimit (0, numOversamplingFactors - 1, ParameterTable::truncated (read (rows.oversampling)));
}

void QuorAudioPluginProcessor::switchOversamplingFactor() noexcept
{
    // Called once the old path has faded out. The new path's filters still hold what
    // they heard when last used, so they start from silence.
    const auto index = requestedOversamplingIndex();
    stereoOversamplers[(size_t) index]->reset();
    monoOversamplers[(size_t) index]->reset();
    oversamplingIndex.store (index, std::memory_order_relaxed);
    // The blend's ramp keeps its length in seconds at the new rate.
    blend.setSampleRate (preparedSampleRate * factor());

    transferParameters (LfoTargets::leave);
    applyLfoValues();
    factorFade.startFadeIn();
}

void QuorAudioPluginProcessor::carryOutRequests() noexcept
{
    const auto resets = pendingPhaseResets.exchange (0, std::memory_order_acquire);
    for (int k = 0; k < vornix::numLfos; ++k)
        if ((resets & (1u << k)) != 0)
            lfos.resetPhase (k);

    forEachSwitchedStage ([this] (SwitchedStage which, auto& stage, const RawValue*)
    {
        const int request = pendingOnGains[(size_t) which].exchange (-1, std::memory_order_acquire);
        if (request >= 0)
            stage.setOnGain ((float) request);
    });
}

void QuorAudioPluginProcessor::requestStageOnGain (SwitchedStage stage, bool on)
{
    pendingOnGains[(size_t) stage].store (on ? 1 : 0, std::memory_order_release);
}

void QuorAudioPluginProcessor::resetLfoPhase (int index)
{
    if (index >= 0 && index < vornix::numLfos)
        pendingPhaseResets.fetch_or (1u << index, std::memory_order_release);
}

bool QuorAudioPluginProcessor::lfoMoves (LfoTarget target) const noexcept
{
    const auto& lfo = raw.lfo[(size_t) target];
    return isOn (lfo.onSwitch) && read (lfo.amount) != 0.0f;
}

void QuorAudioPluginProcessor::transferParameters (LfoTargets lfoTargets) noexcept
{
    using namespace vornix;

    // A target an LFO moves keeps the LFO's value: setting the plain one in between
    // would restart its glide at every host block, so the sound would depend on
    // the host's block size.
    const auto settable = [this, lfoTargets] (LfoTarget target)
    {
        return lfoTargets == LfoTargets::set || ! lfoMoves (target);
    };

    // A new factor takes over once the current path has faded out.
    const int index = oversamplingIndex.load (std::memory_order_relaxed);
    if (requestedOversamplingIndex() != index)
        factorFade.startFadeOut();

    const float n = factor();

    // The blocker runs at the oversampled rate like the other filters: its corner is
    // divided by the factor too, so it stays at the same frequency in hertz.
    const float dcCorner = dcBlockerCutoff / n;
    if (dcBlocker.getCutoffTarget() != dcCorner)
        dcBlocker.setCutoff (dcCorner);
    dcBlocker.updateCoefficients();

    transferFilter (highPass, rows.hpResonance, rows.hpCutoff, rows.hpMix, settable (LfoTarget::highPassCutoff));

    if (settable (LfoTarget::drive))
        driveStage.setDrive (read (rows.driveAmount));
    driveStage.setCrossfade (read (rows.crossfade));
    driveStage.setLocalMix (read (rows.driveMix));

    if (settable (LfoTarget::vornixAmount))
        vornixStage.setAmount (read (rows.vornixAmount));
    vornixStage.setLocalMix (read (rows.vornixMix));

    if (settable (LfoTarget::crushAmount))
        crushStage.setAmount (read (rows.crushAmount));
    crushStage.setLocalMix (read (rows.crushMix));
    crushStage.setOversamplingIndex (index);

    if (settable (LfoTarget::delayTime))
        delayStage.setDelayTime (delayTimeAtFactor (read (rows.delayTime), n));
    const double rampLength = (double) (read (rows.tapeWarble) * n);
    if (rampLength != delayStage.getRampLength())
        delayStage.setRampLength (rampLength);
    // While the delay-time LFO runs, the feedback is held to 0.5 at most.
    const float feedback = read (rows.delayFeedback);
    const bool delayTimeModulated = isOn (raw.lfo[(size_t) LfoTarget::delayTime].onSwitch);
    delayStage.setFeedback (delayTimeModulated ? juce::jmin (0.5f, feedback) : feedback);
    delayStage.setLocalMix (read (rows.delayMix));

    // Only the low pass may take the filters' faster form: the drive and the fold
    // after the DC blocker and the high pass would magnify its rounding difference
    // to the plain form a hundredfold. Neither the cutoff nor its LFO pass the top
    // of the parameter's range.
    lowPass.setHighestCutoff (cutoffAtFactor (rows.lpCutoff->maximum, n));
    transferFilter (lowPass, rows.lpResonance, rows.lpCutoff, rows.lpMix, settable (LfoTarget::lowPassCutoff));

    widthStage.setWidth (read (rows.stereoWidth));
    outputGain.setGain (read (rows.outputVolume));
    if (settable (LfoTarget::effectAmount))
        effectAmount = read (rows.fxAmount);
    analyser.setDisplayGain (read (rows.outputVolume));

    transferLfoSettings();
}

void QuorAudioPluginProcessor::transferFilter (vornix::ResonantFilter& filter, const RawValue* resonance,
                                               const RawValue* cutoff, const RawValue* mix, bool setCutoff) noexcept
{
    filter.updateCoefficients();

    if (filter.getResonanceTarget() != read (resonance))
        filter.setResonance (read (resonance));

    const float target = cutoffAtFactor (read (cutoff), factor());
    if (filter.getCutoff() != target && setCutoff)
        filter.setCutoff (target);

    filter.updateCoefficients();

    if (filter.getMixTarget() != read (mix))
        filter.setMix (read (mix));
}

void QuorAudioPluginProcessor::transferLfoSettings() noexcept
{
    for (int k = 0; k < vornix::numLfos; ++k)
        lfos.selectWaveform (k, ParameterTable::truncated (read (raw.lfo[(size_t) k].type)));

    for (int k = 0; k < vornix::numLfos; ++k)
    {
        const auto& lfo = raw.lfo[(size_t) k];

        if (! isOn (lfo.sync))
        {
            lfos.setFrequency (k, read (lfo.rate));
            continue;
        }

        const int sub = ParameterTable::truncated (read (lfo.sub));
        if (sub < 0 || sub >= (int) syncMultipliers.size())
            continue;

        // A standing transport reports the same position every block: restarting
        // there would hold the LFO still, so it runs freely until the transport plays.
        if (transportPlaying && beatTick == 0)
            lfos.resetPhase (k);

        lfos.setFrequency (k, tempoBpm / 60.0f * syncMultipliers[(size_t) sub]);
    }
}

void QuorAudioPluginProcessor::readHostPosition() noexcept
{
    juce::AudioPlayHead::PositionInfo position;

    if (auto* playHead = getPlayHead())
        if (auto hostPosition = playHead->getPosition())
            position = *hostPosition;

    positionInfo = position;
    transportPlaying = positionInfo.getIsPlaying();
    tempoBpm = (float) positionInfo.getBpm().orFallback (120.0);

    const auto signature = positionInfo.getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature {});
    beatTick = computeBeatTick (signature.numerator, signature.denominator, positionInfo.getPpqPosition().orFallback (0.0));
}

int QuorAudioPluginProcessor::computeBeatTick (int numerator, int denominator, double ppqPosition) noexcept
{
    if (numerator == 0 || denominator == 0)
        return 0;

    const int bar = (4 * numerator) / denominator;

    // Signatures such as 1/8 have no whole-quarter bar: report "not on a beat" so a
    // synced LFO is never restarted, rather than dividing by zero.
    if (bar == 0)
        return 1;

    const double beats = std::fmod (ppqPosition, (double) bar) / (double) bar * numerator;
    const double fraction = std::fmod (beats, 1.0);

    if (! std::isfinite (fraction))
        return 0;

    return (int) (fraction * 960.0);
}

void QuorAudioPluginProcessor::planControlTicks (int maximumLength) noexcept
{
    plan.numPieces = 0;
    plan.length = 0;
    plan.moving = 0;

    while (plan.length < maximumLength && plan.numPieces < TickPlan::maxPieces)
    {
        // A piece ends at the next tick at the latest, so it holds one tick at most.
        const int length = std::min (maximumLength - plan.length, lfos.samplesToNextTick());
        const auto piece = (size_t) plan.numPieces++;
        plan.length += length;
        plan.ends[piece] = plan.length;
        plan.moveBits[piece] = 0;

        if (lfos.countTicks (length) == 0)
            continue;

        lfos.tick();

        for (int k = 0; k < vornix::numLfos; ++k)
        {
            if (lfoMoves ((LfoTarget) k))
            {
                plan.values[piece][(size_t) k] = modulatedValue (k, read (raw.lfo[(size_t) k].amount));
                plan.moveBits[piece] |= 1u << k;
            }
            else
            {
                lfos.hold (k);
            }
        }

        plan.moving |= plan.moveBits[piece];
    }
}

void QuorAudioPluginProcessor::applyLfoValues() noexcept
{
    for (int k = 0; k < vornix::numLfos; ++k)
        if (lfoMoves ((LfoTarget) k))
            modulationRoutes[(size_t) k].apply (*this, modulatedValue (k, read (raw.lfo[(size_t) k].amount)));
}

float QuorAudioPluginProcessor::modulatedValue (int lfo, float amount) const noexcept
{
    const auto& route = modulationRoutes[(size_t) lfo];
    const float base = route.toTargetUnits (read (rows.modulationBase[(size_t) lfo]), factor());

    // Swings around half the set value: (1 - amount) b/2 to (1 + amount) b/2.
    return (amount * lfos.value (lfo) + 1.0f) * base * 0.5f;
}

QuorAudioPluginProcessor::ModulationTargets QuorAudioPluginProcessor::getModulationTargets() const noexcept
{
    return { highPass.getCutoffTarget(), driveStage.getDriveTarget(), vornixStage.getAmountTarget(),
             crushStage.getAmountTarget(), delayStage.getDelayTimeTarget(), lowPass.getCutoffTarget(), effectAmount, delayStage.getFeedbackTarget(),
             driveStage.getOnGainTarget(), vornixStage.getOnGainTarget(), crushStage.getOnGainTarget(),
             delayStage.getOnGainTarget(), lowPass.getOnGainTarget() };
}

double QuorAudioPluginProcessor::getTailLengthSeconds() const
{
    // Read from the parameters, not the audio thread's state, so any thread may ask.
    const float feedback = read (vornix::ids::delayFeedback);
    const vornix::TailLength::Settings settings {
        isOn (vornix::ids::delayOn),
        read (vornix::ids::delayTime) / 1000.0f,
        isOn (raw.lfo[4].onSwitch) ? juce::jmin (0.5f, feedback) : feedback,
        { true, read (vornix::ids::hpCutoff), read (vornix::ids::hpResonance) },
        { true, dcBlockerCutoff, 0.707f },
        { isOn (vornix::ids::lpOn), read (vornix::ids::lpCutoff), read (vornix::ids::lpResonance) }
    };
    return vornix::TailLength::seconds (settings);
}

bool QuorAudioPluginProcessor::acceptsMidi() const
{
    return false;
}

bool QuorAudioPluginProcessor::producesMidi() const
{
    return false;
}

bool QuorAudioPluginProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* QuorAudioPluginProcessor::createEditor()
{
    return new QuorAudioPluginEditor (*this, parameters);
}

bool QuorAudioPluginProcessor::hasEditor() const
{
    return true;
}

int QuorAudioPluginProcessor::getNumPrograms()
{
    return 1;
}

int QuorAudioPluginProcessor::getCurrentProgram()
{
    return 0;
}

void QuorAudioPluginProcessor::setCurrentProgram (int)
{
}

const juce::String QuorAudioPluginProcessor::getProgramName (int)
{
    return {};
}

void QuorAudioPluginProcessor::changeProgramName (int, const juce::String&)
{
}

void QuorAudioPluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = vornix::ParameterState::capture (parameters);
    if (const float scale = editorScale.load (std::memory_order_relaxed); scale > 0.0f)
        vornix::EditorScale::write (state, scale);

    destData = vornix::ParameterState::toChunk (state);
}

void QuorAudioPluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    applyState (data, sizeInBytes);
}

bool QuorAudioPluginProcessor::applyState (const void* data, int sizeInBytes)
{
    auto tree = vornix::ParameterState::fromChunk (data, (size_t) juce::jmax (0, sizeInBytes), parameters.state.getType());
    if (! tree.isValid())
        return false;

    // The size stays with the instance, out of the live tree, so preset files never carry it.
    editorScale.store (vornix::EditorScale::read (tree), std::memory_order_relaxed);
    tree.removeProperty (vornix::EditorScale::attribute, nullptr);

    parameters.replaceState (tree);
    return true;
}

bool QuorAudioPluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == layouts.getMainOutputChannelSet();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuorAudioPluginProcessor();
}
