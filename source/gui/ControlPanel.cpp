/*
 * Builds the editor's lower grid from stage panels, LFO components, local-mix strips and the link
 * button, all owned here and placed at fixed pixel positions. Twelve chevron strokes come from a
 * table: the first two are drawn under the LFO row's background and the rest over it. The
 * processor's linkEnabled is kept in step with the latch parameter from two sides: the parameter
 * listener hears changes from the host or automation, and the button listener hears clicks.
 */
#include "gui/ControlPanel.h"

#include "gui/Artwork.h"

namespace
{
    // One straight stroke from a to b, ended with the given cap.
    struct Divider
    {
        juce::Point<float> a;
        juce::Point<float> b;
        juce::PathStrokeType::EndCapStyle cap;
    };

    // Pairs of strokes form a chevron pointing right at each column boundary of the top row.
    constexpr auto butt = juce::PathStrokeType::butt;
    // Only the far end of each chevron is rounded; the end at the top edge is cut square.
    constexpr auto rounded = juce::PathStrokeType::rounded;
    // Twelve rows, one for each entry of dividers; buildDividers and paint index both with the
    // same k, so the two lengths must stay equal.
    const Divider dividerTable[] = {
        { { 110, 0 }, { 129, 67 }, butt }, { { 129, 67 }, { 110, 130 }, rounded },
        { { 240, 0 }, { 254, 67 }, butt }, { { 254, 67 }, { 234, 130 }, rounded },
        { { 360, 0 }, { 379, 67 }, butt }, { { 379, 67 }, { 360, 130 }, rounded },
        { { 490, 0 }, { 500, 70 }, butt }, { { 500, 70 }, { 484, 131 }, rounded },
        { { 730, 0 }, { 749, 67 }, butt }, { { 749, 67 }, { 730, 130 }, rounded },
        { { 610, 0 }, { 624, 67 }, butt }, { { 624, 67 }, { 610, 130 }, rounded },
    };

    // Creates the child, shows it in the parent and names it; the caller keeps ownership, since
    // the parent holds only a pointer.
    template <typename Child, typename... Args>
    std::unique_ptr<Child> addChild (juce::Component& parent, const char* name, Args&&... args)
    {
        // The name is set after the child is added, and ControlBehaviour's tooltip table matches
        // on it.
        auto child = std::make_unique<Child> (std::forward<Args> (args)...);
        parent.addAndMakeVisible (*child);
        child->setName (name);
        return child;
    }
} // namespace

ControlPanel::ControlPanel (QuorAudioPluginProcessor& processorToUse, juce::AudioProcessorValueTreeState& stateToUse)
    : processor (processorToUse), state (stateToUse)
{
    auto& p = processor;
    auto& s = state;

    // The number is the LFO's index, used by LFOComponent to pick its parameter ids and the
    // processor's LFO. Here: high-pass 0, distortion 1, vornix 2, crush 3, delay 4, filter 5, fx
    // 6.
    fxLfo = addChild<LFOComponent> (*this, "fx_lfo", 6, p, s);
    filterLfo = addChild<LFOComponent> (*this, "filter_lfo", 5, p, s);
    crushLfo = addChild<LFOComponent> (*this, "crush_lfo", 3, p, s);
    vornixLfo = addChild<LFOComponent> (*this, "vornix_lfo", 2, p, s);
    distortionLfo = addChild<LFOComponent> (*this, "distortion_lfo", 1, p, s);
    fxPanel = addChild<FXPanel> (*this, "fx_panel", p, s);
    filterPanel = addChild<FilterPanel> (*this, "filter_panel", p, s);
    crushPanel = addChild<CrushPanel> (*this, "crush_panel", p, s);
    vornixPanel = addChild<VornixPanel> (*this, "vornix_panel", p, s);
    distortionPanel = addChild<DistortionPanel> (*this, "distortion_panel", p, s);
    highPassPanel = addChild<HighPassResPanel> (*this, "high_pass_panel", p, s);
    // Positioned once here; resized never moves this panel.
    highPassPanel->setBounds (0, 0, 124, 134);
    hpLfo = addChild<LFOComponent> (*this, "hp_lfo", 0, p, s);
    localMix0 = addChild<LocalMixComponent> (*this, vornix::ids::hpMix, vornix::ids::hpMix, s);
    localMix1 = addChild<LocalMixComponent> (*this, vornix::ids::driveMix, vornix::ids::driveMix, s);
    localMix2 = addChild<LocalMixComponent> (*this, vornix::ids::vornixMix, vornix::ids::vornixMix, s);
    localMix3 = addChild<LocalMixComponent> (*this, vornix::ids::crushMix, vornix::ids::crushMix, s);
    localMix5 = addChild<LocalMixComponent> (*this, vornix::ids::lpMix, vornix::ids::lpMix, s);

    linkButton = addChild<juce::ImageButton> (*this, "latch_mode");
    linkButton->setTooltip (TRANS ("Drive/Vornix Link"));
    linkButton->setButtonText ({});
    linkButton->addListener (this);
    const auto chain = vornix::artwork::link();
    // Normal, hover and down use the same picture at opacity 0.75, 0.85 and 1.0, each with its own
    // overlay colour.
    linkButton->setImages (false, true, true,
                           chain, 0.75f, juce::Colour (0x5f746666),
                           chain, 0.85f, juce::Colour (0x73e2d0d0),
                           chain, 1.0f, juce::Colour (0xffffffff), 0.0f);

    delayLfo = addChild<LFOComponent> (*this, "delay_lfo", 4, p, s);
    delayPanel = addChild<DelayPanel> (*this, "delay_panel", p, s);
    localMix4 = addChild<LocalMixComponent> (*this, vornix::ids::delayMix, vornix::ids::delayMix, s);

    buildDividers();

    // Listens to the latch parameter before the attachment exists.
    state.addParameterListener (vornix::ids::latch, this);

    // This panel already listens to the button, so the attachment's first update
    // (on when the parameter is 0.5 or more) reaches buttonClicked and sets the link.
    linkButton->setClickingTogglesState (true);
    linkAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, vornix::ids::latch,
                                                                                            *linkButton);
    // After the attachment has run, the shown state is set from the processor's current
    // linkEnabled without notification.
    linkButton->setToggleState (processor.linkEnabled.load (std::memory_order_relaxed) != 0, juce::dontSendNotification);
}

ControlPanel::~ControlPanel()
{
    // The listener is removed first, then the attachment is dropped while the button it watches
    // still exists.
    state.removeParameterListener (vornix::ids::latch, this);
    linkAttachment.reset();
}

void ControlPanel::buildDividers()
{
    // Each path holds one segment from the table's a to b.
    for (size_t k = 0; k < dividers.size(); ++k)
    {
        dividers[k].startNewSubPath (dividerTable[k].a);
        dividers[k].lineTo (dividerTable[k].b);
        dividers[k].closeSubPath();
    }
}

void ControlPanel::paint (juce::Graphics& g)
{
    // Every stroke is black, 3 px wide, mitered, with the row's cap.
    const auto stroke = [this, &g] (size_t k)
    {
        g.setColour (juce::Colour (0xff000000));
        g.strokePath (dividers[k], juce::PathStrokeType (3.0f, juce::PathStrokeType::mitered, dividerTable[k].cap));
    };

    // These two go under the LFO row's fill.
    stroke (0);
    stroke (1);

    // The background of the LFO row.
    g.setColour (juce::Colour (0xf1292929));
    // Full width, from y 135 down to the bottom.
    g.fillRect (0, 135, getWidth(), getHeight() - 135);

    // The other ten strokes are drawn over the fill.
    for (size_t k = 2; k < dividers.size(); ++k)
        stroke (k);
}

void ControlPanel::resized()
{
    // Columns are 124 wide, at x 0, 124, 248, 372, 496, 616 and 740. Panels are 134 tall at y 0
    // and LFOs 141 tall at y 134. Each 12-wide mix strip sits on its LFO's right edge, e.g. 0 +
    // 124 - 12 = 112.
    fxLfo->setBounds (740, 134, 124, 141);
    filterLfo->setBounds (616, 134, 124, 141);
    crushLfo->setBounds (372, 134, 124, 141);
    vornixLfo->setBounds (248, 134, 124, 141);
    distortionLfo->setBounds (124, 134, 124, 141);
    fxPanel->setBounds (740, 0, 124, 134);
    filterPanel->setBounds (616, 0, 124, 134);
    crushPanel->setBounds (372, 0, 124, 134);
    vornixPanel->setBounds (248, 0, 124, 134);
    distortionPanel->setBounds (124, 0, 124, 134);
    hpLfo->setBounds (0, 134, 124, 141);
    localMix0->setBounds (112, 134, 12, 141);
    localMix1->setBounds (236, 134, 12, 141);
    localMix2->setBounds (360, 134, 12, 141);
    localMix3->setBounds (484, 134, 12, 141);
    localMix5->setBounds (728, 134, 12, 141);
    // Spans x 237 to 268, across the border between the distortion and vornix columns.
    linkButton->setBounds (237, 55, 31, 24);
    delayLfo->setBounds (496, 134, 124, 141);
    delayPanel->setBounds (496, 0, 124, 134);
    localMix4->setBounds (608, 134, 12, 141);
}

// May run on any thread, so it only stores into the processor's atomic.
void ControlPanel::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID != vornix::ids::latch)
        return;

    // Truncated to an int; only 0 or 1 is stored, and any other value is ignored.
    const int value = vornix::ParameterTable::truncated (newValue);
    if (value == 0 || value == 1)
        processor.linkEnabled.store (value, std::memory_order_relaxed);
}

void ControlPanel::buttonClicked (juce::Button* clicked)
{
    // With clickingTogglesState on, the toggle state already holds the result of the click, so it
    // is stored as 1 or 0.
    if (clicked == linkButton.get())
        processor.linkEnabled.store (linkButton->getToggleState() ? 1 : 0, std::memory_order_relaxed);
}
