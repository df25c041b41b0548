/*
 * Each top-row panel is declared as a table of rows passed to StagePanel or LinkedStagePanel:
 * component name, kind, text, tooltip, parameter ID, bounds formula and an optional LED flag. The
 * switched stage passed decides whether clicking the switch also moves the processor's on-gain
 * target; the high-pass, delay and FX panels pass none. The drive and Vornix panels also pass a
 * link description naming their amount parameter and slider and the processor's link values and
 * touched flags, each with the other panel's pair as partner. The FX panel adds a parameter
 * listener that mirrors the envelope follower state into its button and its knob through a relay.
 */
#include "gui/StagePanels.h"

namespace ids = vornix::ids;
using Kind = StageControl::Kind;
using Stage = QuorAudioPluginProcessor::SwitchedStage;

namespace
{
    using stage_bounds::barBounds;
    using stage_bounds::knobBounds;
    using stage_bounds::switchBounds;

    // A title 80 wide centred on the panel; on the 188-wide panel x = 188 / 2 - 40 = 54.
    juce::Rectangle<int> titleBounds (int w, int) { return { w / 2 - 40, 12, 80, 24 }; }
} // namespace

// No switch row and no switched stage: the high-pass stage is not switched from this panel.
HighPassResPanel::HighPassResPanel (QuorAudioPluginProcessor& p, juce::AudioProcessorValueTreeState& s)
    : StagePanel (p, s,
                  {
                      { "high_pass_slider", Kind::rotaryKnob, "", "High Pass (Hz)", ids::hpCutoff, knobBounds, true },
                      { "high_pass_label", Kind::titleLabel, "HP", "", nullptr, titleBounds },
                      { "hp_resonance_slider", Kind::horizontalBar, "", "HP Resonance", ids::hpResonance, barBounds },
                  },
                  std::nullopt)
{
}

// The link description lists the drive side first and the Vornix side second; VornixPanel passes
// the same values with the two sides swapped.
DistortionPanel::DistortionPanel (QuorAudioPluginProcessor& p, juce::AudioProcessorValueTreeState& s)
    : LinkedStagePanel (p, s,
                        {
                            { "crossfade_slider", Kind::horizontalBar, "", "Soft/Hard Clip Crossfade", ids::crossfade, barBounds },
                            { "drive_slider", Kind::rotaryKnob, "", "Drive Amount", ids::driveAmount, knobBounds },
                            { "drive_switch", Kind::stageSwitch, "DRIVE", "Drive On", ids::driveOn, switchBounds },
                        },
                        Stage::drive,
                        { ids::driveAmount, "drive_slider", p.driveLinkValue, p.driveTouched, p.vornixLinkValue, p.vornixTouched })
{
}

VornixPanel::VornixPanel (QuorAudioPluginProcessor& p, juce::AudioProcessorValueTreeState& s)
    : LinkedStagePanel (p, s,
                        {
                            { "vornix_slider", Kind::rotaryKnob, "", "Vornix Amount", ids::vornixAmount, knobBounds },
                            { "vornix_label", Kind::valueLabel, "", "", nullptr,
                              [] (int w, int) { return juce::Rectangle<int> (w / 2 - 18, 95, 38, 24); } },
                            { "vornix_switch", Kind::stageSwitch, "VORNIX", "Vornix On\n", ids::vornixOn, switchBounds },
                        },
                        Stage::vornix,
                        { ids::vornixAmount, "vornix_slider", p.vornixLinkValue, p.vornixTouched, p.driveLinkValue, p.driveTouched })
{
}

// The crush panel has no title label, only its knob and switch.
CrushPanel::CrushPanel (QuorAudioPluginProcessor& p, juce::AudioProcessorValueTreeState& s)
    : StagePanel (p, s,
                  {
                      { "bit_depth_slider", Kind::rotaryKnob, "", "Crush\n", ids::crushAmount, knobBounds },
                      { "crush_switch", Kind::stageSwitch, "CRUSH", "Crush On", ids::crushOn, switchBounds },
                  },
                  Stage::crush)
{
}

DelayPanel::DelayPanel (QuorAudioPluginProcessor& p, juce::AudioProcessorValueTreeState& s)
    : StagePanel (p, s,
                  {
                      { "delay_label", Kind::titleLabel, "", "", nullptr,
                        [] (int w, int h)
                        { return juce::Rectangle<int> (juce::roundToInt ((float) w * 0.502f) - 40,
                                                       juce::roundToInt ((float) h * 0.0073f), 80, 24); } },
                      { "delay_time_slider", Kind::rotaryKnob, "", "Delay Time (ms)", ids::delayTime, knobBounds },
                      { "delay_feedback_slider", Kind::horizontalBar, "", "Delay Feedback", ids::delayFeedback, barBounds },
                      { "delay_switch", Kind::stageSwitch, "DELAY", "Tape Delay On\n", ids::delayOn, switchBounds },
                  },
                  std::nullopt)
{
    // Without its memory the delay passes audio through; its switch says why.
    if (! p.delayLinesAvailable.load (std::memory_order_relaxed))
        button ("delay_switch").setTooltip (TRANS ("Tape Delay unavailable: not enough memory"));
}

FilterPanel::FilterPanel (QuorAudioPluginProcessor& p, juce::AudioProcessorValueTreeState& s)
    : StagePanel (p, s,
                  {
                      { "filter_label", Kind::titleLabel, "", "", nullptr,
                        [] (int w, int h)
                        { return juce::Rectangle<int> (juce::roundToInt ((float) w * 0.5476f) - 40,
                                                       juce::roundToInt ((float) h * 0.0194f), 80, 24); } },
                      { "filter_cutoff_slider", Kind::rotaryKnob, "", "Low Pass (Hz)", ids::lpCutoff, knobBounds },
                      { "filter_resonance_slider", Kind::horizontalBar, "", "LP Resonance", ids::lpResonance, barBounds },
                      { "low_pass_switch", Kind::stageSwitch, "LP", "LP On\n", ids::lpOn, switchBounds },
                  },
                  Stage::lowPass)
{
}

namespace
{
    // Names the single relay slot that carries the envelope follower state.
    enum FxRelaySlot
    {
        envelopeToggleSlot
    };
} // namespace

FXPanel::FXPanel (QuorAudioPluginProcessor& p, juce::AudioProcessorValueTreeState& s)
    : StagePanel (p, s,
                  {
                      { "output_label", Kind::titleLabel, "FX", "", nullptr,
                        [] (int w, int) { return juce::Rectangle<int> (w / 2 - 39, 12, 79, 24); } },
                      { "mix_slider", Kind::rotaryKnob, "", "FX Amount", ids::fxAmount, knobBounds },
                      { "env_button", Kind::envelopeButton, "", "Envelope Follower", ids::envelopeFollower,
                        [] (int w, int) { return juce::Rectangle<int> (w / 2 - 20, 106, 41, 24); } },
                  },
                  std::nullopt),
      envelopeButton (button ("env_button")),
      mixSlider (slider ("mix_slider")),
      relay (1, [this] (int, int on)
             {
                 // Only the value 1 counts as on. Without a notification the button's listeners,
                 // its attachment among them, hear nothing, so mirroring the state writes no
                 // parameter and calls no click handler.
                 envelopeButton.setToggleState (on == 1, juce::dontSendNotification);
                 mixSlider.setEnabled (on != 1);
             })
{
    // The listener reports only later changes, so the knob's starting state is read from the
    // parameter's current raw value.
    mixSlider.setEnabled (! vornix::ParameterTable::readsOn (state.getRawParameterValue (ids::envelopeFollower)->load()));
    state.addParameterListener (ids::envelopeFollower, this);
}

FXPanel::~FXPanel()
{
    // Removed before the panel goes, so no later change calls into a destroyed listener.
    state.removeParameterListener (ids::envelopeFollower, this);
}

// Can be called on whatever thread changes the parameter, so it touches no component itself and
// only posts to the relay.
void FXPanel::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID != ids::envelopeFollower)
        return;

    const int value = vornix::ParameterTable::truncated (newValue);
    // Any other truncated value is dropped; the button and knob keep their last state.
    if (value == 0 || value == 1)
        relay.post (envelopeToggleSlot, value);
}
