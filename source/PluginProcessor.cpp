#include "PluginProcessor.h"

#include "state/ParameterState.h"
#include "state/SafeXml.h"
#include "gui/PluginEditor.h"

#include <cmath>

using vornix::ParameterTable;

namespace
{
    juce::dsp::ProcessContextReplacing<float> replacing (juce::dsp::AudioBlock<float>& block)
    {
        return juce::dsp::ProcessContextReplacing<float> (block);
    }

    // Tempo divisions of a synced LFO, in cycles per beat.
    constexpr std::array<float, 5> syncMultipliers { 0.5f, 1.0f, 2.0f, 4.0f, 8.0f };
}

QuorAudioPluginProcessor::RawValue QuorAudioPluginProcessor::RawParameters::bind (juce::AudioProcessorValueTreeState& tree, const char* id)
{
    const auto* spec = ParameterTable::find (id);
    const auto* value = tree.getRawParameterValue (id);
    jassert (spec != nullptr && value != nullptr);
    return { value, spec->minimum, spec->maximum, spec->defaultValue };
}

QuorAudioPluginProcessor::RawParameters::RawParameters (juce::AudioProcessorValueTreeState& tree)
    : hpCutoff (bind (tree, vornix::ids::hpCutoff)),
      hpResonance (bind (tree, vornix::ids::hpResonance)),
      hpMix (bind (tree, vornix::ids::hpMix)),
      driveOn (bind (tree, vornix::ids::driveOn)),
      driveAmount (bind (tree, vornix::ids::driveAmount)),
      crossfade (bind (tree, vornix::ids::crossfade)),
      driveMix (bind (tree, vornix::ids::driveMix)),
      vornixOn (bind (tree, vornix::ids::vornixOn)),
      vornixAmount (bind (tree, vornix::ids::vornixAmount)),
      vornixMix (bind (tree, vornix::ids::vornixMix)),
      crushOn (bind (tree, vornix::ids::crushOn)),
      crushAmount (bind (tree, vornix::ids::crushAmount)),
      crushMix (bind (tree, vornix::ids::crushMix)),
      delayOn (bind (tree, vornix::ids::delayOn)),
      delayTime (bind (tree, vornix::ids::delayTime)),
      tapeWarble (bind (tree, vornix::ids::tapeWarble)),
      delayFeedback (bind (tree, vornix::ids::delayFeedback)),
      delayMix (bind (tree, vornix::ids::delayMix)),
      lpCutoff (bind (tree, vornix::ids::lpCutoff)),
      lpResonance (bind (tree, vornix::ids::lpResonance)),
      lpOn (bind (tree, vornix::ids::lpOn)),
      lpMix (bind (tree, vornix::ids::lpMix)),
      fxAmount (bind (tree, vornix::ids::fxAmount)),
      envelopeFollower (bind (tree, vornix::ids::envelopeFollower)),
      outputVolume (bind (tree, vornix::ids::outputVolume)),
      stereoWidth (bind (tree, vornix::ids::stereoWidth)),
      oversampling (bind (tree, vornix::ids::oversampling))
{
    for (size_t k = 0; k < lfo.size(); ++k)
    {
        const auto& lfoIds = ParameterTable::lfoIds()[k];
        lfo[k] = { bind (tree, lfoIds.amount), bind (tree, lfoIds.rate), bind (tree, lfoIds.sub),
                   bind (tree, lfoIds.onSwitch), bind (tree, lfoIds.sync), bind (tree, lfoIds.type) };
    }
}

QuorAudioPluginProcessor::QuorAudioPluginProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "vrak", ParameterTable::createLayout()),
      raw (parameters),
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

    auto prepareFilter = [&spec] (vornix::ResonantFilter& filter, vornix::ResonantFilter::FilterType type, float cutoff)
    {
        filter.prepare (spec);
        filter.setRampLength (0.125);
        filter.setType (type);
        filter.setResonance (0.707f);
        filter.setCutoff (cutoff);
        filter.setMix (1.0f);
        filter.updateCoefficients();
        filter.setOnGainTarget (1.0f);
    };

    prepareFilter (dcBlocker, vornix::ResonantFilter::FilterType::highPass, dcBlockerCutoff);
    prepareFilter (highPass, vornix::ResonantFilter::FilterType::highPass, 5.0f);
    driveStage.prepare (spec);
    vornixStage.prepare (spec);
    crushStage.prepare (spec);
    delayStage.prepare (spec);
    prepareFilter (lowPass, vornix::ResonantFilter::FilterType::lowPass, 19999.0f);
    compressor.prepare (spec);
    widthStage.prepare (spec);

    blend.prepare ((int) spec.numChannels, maximumBlockSize << (numOversamplingFactors - 1));
    factorFade.prepare (sampleRate);
    int longestLatency = 0;
    for (int index = 0; index < numOversamplingFactors; ++index)
        longestLatency = juce::jmax (longestLatency, oversamplerLatency (index));
    passThrough.prepare (juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels()), longestLatency);
    bypassScratch.setSize (2, maximumBlockSize);
    outputGain.prepare (spec);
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
    // The smoothers' resets below land on these targets, so playback starts at the
    // settings' level instead of gliding up from the defaults of fresh objects.
    oversamplingIndex.store (requestedOversamplingIndex(), std::memory_order_relaxed);
    factorFade.reset();
    transferParameters();
    blend.setSampleRate (preparedSampleRate * factor());
    blend.setWetProportion (wetProportion());

    lfos.reset();

    for (auto* bank : { &stereoOversamplers, &monoOversamplers })
        for (auto& oversampler : *bank)
            oversampler->reset();

    dcBlocker.reset();
    highPass.reset();
    driveStage.reset();
    vornixStage.reset();
    crushStage.reset();
    delayStage.reset();
    lowPass.reset();
    compressor.reset();
    widthStage.reset();
    outputGain.reset();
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
    transferParameters();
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

    // The chain runs in pieces that end at the control ticks, so modulation lands on the
    // same sample whatever the host's block size, and at a factor switch. Hosts may send
    // more samples than they promised at prepare; no piece is longer than the promise.
    for (size_t start = 0; start < block.getNumSamples();)
    {
        const auto length = std::min ({ (size_t) preparedBlockSize, block.getNumSamples() - start,
                                        (size_t) lfos.samplesToNextTick(), (size_t) factorFade.samplesUntilSwitch() });
        processHostBlock (block.getSubBlock (start, length));
        start += length;
        runControlTicks ((int) length);

        if (factorFade.switchDue())
            switchOversamplingFactor();
    }

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        analyser.pushNextSampleIntoFifo (buffer.getSample (0, i));

    scopeCapture.capture (buffer);
}

void QuorAudioPluginProcessor::processHostBlock (juce::dsp::AudioBlock<float> block) noexcept
{
    silenceNonFiniteInput (block);
    blend.setWetProportion (wetProportion());

    if (block.getNumChannels() > 0)
    {
        float envelope = envelopeValue.load (std::memory_order_relaxed);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            envelope = envelopeFollower.processSample (0, block.getSample (0, (int) i));
        envelopeValue.store (envelope, std::memory_order_relaxed);
    }

    processChain (block);
    outputGain.process (replacing (block));
    factorFade.process (block);
}

float QuorAudioPluginProcessor::wetProportion() const noexcept
{
    const float proportion = isOn (raw.envelopeFollower)
                                 ? envelopeValue.load (std::memory_order_relaxed)
                                 : effectAmount / 100.0f;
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
    auto context = replacing (upsampled);

    // Both shares of the blend pass the same oversampling filters.
    blend.setSampleRate (preparedSampleRate * factor());
    blend.pushDrySamples (upsampled);

    dcBlocker.process (context);
    highPass.process (context);

    // A stage switched on is raised to full on-gain before it runs, so its first
    // block after an off period is not silenced by the 0 left from that period.
    auto runSwitched = [&context] (bool on, auto& stage, auto setOnGain)
    {
        if (on)
        {
            setOnGain (stage, 1.0f);
            stage.process (context);
        }

        setOnGain (stage, on ? 1.0f : 0.0f);
    };

    auto stageOnGain = [] (auto& stage, float gain) { stage.setOnGain (gain); };
    runSwitched (isOn (raw.driveOn), driveStage, stageOnGain);
    runSwitched (isOn (raw.vornixOn), vornixStage, stageOnGain);
    runSwitched (isOn (raw.crushOn), crushStage, stageOnGain);
    runSwitched (isOn (raw.delayOn), delayStage, stageOnGain);
    runSwitched (isOn (raw.lpOn), lowPass, [] (vornix::ResonantFilter& filter, float gain) { filter.setOnGainTarget (gain); });

    compressor.process (context);

    if (upsampled.getNumChannels() == 2)
        widthStage.process (context);

    blend.mixWetSamples (upsampled);
    oversampler.processSamplesDown (block);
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
    return juce::jlimit (0, numOversamplingFactors - 1, ParameterTable::truncated (read (raw.oversampling)));
}

void QuorAudioPluginProcessor::switchOversamplingFactor() noexcept
{
    // Called once the old path has faded out. The new path's filters still hold what
    // they heard when last used, so they start from silence.
    const auto index = requestedOversamplingIndex();
    stereoOversamplers[(size_t) index]->reset();
    monoOversamplers[(size_t) index]->reset();
    oversamplingIndex.store (index, std::memory_order_relaxed);

    transferParameters();
    applyLfoValues();
    factorFade.startFadeIn();
}

void QuorAudioPluginProcessor::carryOutRequests() noexcept
{
    const auto resets = pendingPhaseResets.exchange (0, std::memory_order_acquire);
    for (int k = 0; k < vornix::numLfos; ++k)
        if ((resets & (1u << k)) != 0)
            lfos.resetPhase (k);

    for (size_t stage = 0; stage < pendingOnGains.size(); ++stage)
    {
        const int request = pendingOnGains[stage].exchange (-1, std::memory_order_acquire);
        if (request < 0)
            continue;

        const float gain = (float) request;
        switch ((SwitchedStage) stage)
        {
            case SwitchedStage::drive: driveStage.setOnGain (gain); break;
            case SwitchedStage::vornix: vornixStage.setOnGain (gain); break;
            case SwitchedStage::crush: crushStage.setOnGain (gain); break;
            case SwitchedStage::delay: delayStage.setOnGain (gain); break;
            case SwitchedStage::lowPass: lowPass.setOnGainTarget (gain); break;
        }
    }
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

void QuorAudioPluginProcessor::transferParameters() noexcept
{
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

    transferFilter (highPass, raw.hpResonance, raw.hpCutoff, raw.hpMix);

    driveStage.setDrive (read (raw.driveAmount));
    driveStage.setCrossfade (read (raw.crossfade));
    driveStage.setLocalMix (read (raw.driveMix));

    vornixStage.setAmount (read (raw.vornixAmount));
    vornixStage.setLocalMix (read (raw.vornixMix));

    crushStage.setAmount (read (raw.crushAmount));
    crushStage.setLocalMix (read (raw.crushMix));
    crushStage.setOversamplingIndex (index);

    delayStage.setDelayTime (read (raw.delayTime) * n / 1000.0f);
    const double rampLength = (double) (read (raw.tapeWarble) * n);
    if (rampLength != delayStage.getRampLength())
        delayStage.setRampLength (rampLength);
    const float feedback = read (raw.delayFeedback);
    delayStage.setFeedback (isOn (raw.lfo[4].onSwitch) ? juce::jmin (0.5f, feedback) : feedback);
    delayStage.setLocalMix (read (raw.delayMix));

    transferFilter (lowPass, raw.lpResonance, raw.lpCutoff, raw.lpMix);

    widthStage.setWidth (read (raw.stereoWidth));
    outputGain.setGain (read (raw.outputVolume));
    effectAmount = read (raw.fxAmount);
    analyser.setDisplayGain (read (raw.outputVolume));

    transferLfoSettings();
}

void QuorAudioPluginProcessor::transferFilter (vornix::ResonantFilter& filter, const RawValue& resonance,
                                               const RawValue& cutoff, const RawValue& mix) noexcept
{
    filter.updateCoefficients();

    if (filter.getResonanceTarget() != read (resonance))
        filter.setResonance (read (resonance));

    const float target = read (cutoff) / factor();
    if (filter.getCutoff() != target)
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

void QuorAudioPluginProcessor::runControlTicks (int numSamples) noexcept
{
    const int ticks = lfos.countTicks (numSamples);

    for (int t = 0; t < ticks; ++t)
    {
        lfos.tick();

        for (int k = 0; k < vornix::numLfos; ++k)
        {
            const auto& lfo = raw.lfo[(size_t) k];
            const float amount = read (lfo.amount);

            if (isOn (lfo.onSwitch) && amount != 0.0f)
                applyModulation (k, amount);
            else
                lfos.hold (k);
        }
    }
}

void QuorAudioPluginProcessor::applyLfoValues() noexcept
{
    for (int k = 0; k < vornix::numLfos; ++k)
    {
        const auto& lfo = raw.lfo[(size_t) k];
        const float amount = read (lfo.amount);

        if (isOn (lfo.onSwitch) && amount != 0.0f)
            applyModulation (k, amount);
    }
}

void QuorAudioPluginProcessor::applyModulation (int lfo, float amount) noexcept
{
    const float n = factor();
    float base = 0.0f;

    switch (lfo)
    {
        case 0: base = read (raw.hpCutoff) / n; break;
        case 1: base = read (raw.driveAmount); break;
        case 2: base = read (raw.vornixAmount); break;
        case 3: base = read (raw.crushAmount); break;
        case 4: base = read (raw.delayTime) * n / 1000.0f; break;
        case 5: base = read (raw.lpCutoff) / n; break;
        default: base = read (raw.fxAmount); break;
    }

    // Swings around half the set value: (1 - amount) b/2 to (1 + amount) b/2.
    const float value = (amount * lfos.value (lfo) + 1.0f) * base * 0.5f;

    switch (lfo)
    {
        case 0: highPass.setCutoff (value); break;
        case 1: driveStage.setDrive (value); break;
        case 2: vornixStage.setAmount (value); break;
        case 3: crushStage.setAmount (value); break;
        case 4: delayStage.setDelayTime (value); break;
        case 5: lowPass.setCutoff (value); break;
        default: effectAmount = value; break;
    }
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
    const float feedback = read (raw.delayFeedback);
    const vornix::TailLength::Settings settings {
        isOn (raw.delayOn),
        read (raw.delayTime) / 1000.0f,
        isOn (raw.lfo[4].onSwitch) ? juce::jmin (0.5f, feedback) : feedback,
        { true, read (raw.hpCutoff), read (raw.hpResonance) },
        { true, dcBlockerCutoff, 0.707f },
        { isOn (raw.lpOn), read (raw.lpCutoff), read (raw.lpResonance) }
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
    const auto state = vornix::ParameterState::capture (parameters);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void QuorAudioPluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    applyState (data, sizeInBytes);
}

bool QuorAudioPluginProcessor::applyState (const void* data, int sizeInBytes)
{
    // The framework's binary XML wrapper: magic, little-endian length, text, zero byte.
    constexpr juce::uint32 magic = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return false;

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return false;

    const auto* text = static_cast<const char*> (data) + 8;
    const auto xml = vornix::SafeXml::parse (text, (size_t) juce::jmin (length, sizeInBytes - 8));

    if (xml == nullptr)
        return false;

    auto tree = vornix::ParameterState::fromXml (*xml, parameters.state.getType());
    if (! tree.isValid())
        return false;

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
