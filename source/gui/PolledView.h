#pragma once

#include "gui/PollClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>

// A view that draws content the audio thread keeps changing, or keeps still. It
// polls the content at every tick of the poll clock and repaints (its own bounds
// only) when the content differs from what it shows, with frames at least a
// thirtieth of a second apart; content that changed too soon after a frame still
// differs at a later poll, which draws it. It draws from its own copy of the
// content, so a frame shows exactly what was compared.
// A slider only in name, as the views always were: the value is unused.
class PolledView : public juce::Slider, public PollClock::Client
{
public:
    static constexpr double maxFramesPerSecond = 30.0;

    PolledView();

    // One poll at the given time in milliseconds (the caller's clock, so tests
    // can run simulated time): returns whether it asked for a repaint.
    bool refresh (double nowMs);

    // Reports movement while the content differs from what is shown.
    bool poll() override;

protected:
    // Reads the latest content into a pending copy; returns whether it differs from the shown one.
    virtual bool readLatest() = 0;
    // Makes the pending copy the shown one.
    virtual void showLatest() = 0;

    // For the constructors of derived views: shows the content as it is, unpaced.
    void showCurrentContent();

    // The views' brightness for the envelope: 0.5 at silence, brighter as it
    // rises, in steps of 1/256 so the last faint tail of a decay, which no pixel
    // would show, does not keep the views redrawing.
    static float brightnessFor (float envelope) noexcept;

private:
    double lastFrameMs = -std::numeric_limits<double>::infinity();
    bool differs = false;
    PollClock::Registration registration { *this, PollClock::busyTickMs };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PolledView)
};
