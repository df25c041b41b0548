#include "gui/PolledView.h"

#include <cmath>

PolledView::PolledView()
{
    // Every paint fills the whole view, so the components behind it need not be drawn.
    setOpaque (true);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

bool PolledView::refresh (double nowMs)
{
    differs = readLatest();
    if (! differs || nowMs - lastFrameMs < 1000.0 / maxFramesPerSecond)
        return false;

    lastFrameMs = nowMs;
    showLatest();
    repaint();
    return true;
}

bool PolledView::poll()
{
    refresh (juce::Time::getMillisecondCounterHiRes());
    return differs;
}

void PolledView::showCurrentContent()
{
    readLatest();
    showLatest();
}

float PolledView::brightnessFor (float envelope) noexcept
{
    return 0.5f + std::round (envelope * 256.0f) / 256.0f;
}
