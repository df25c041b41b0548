#pragma once

#include <juce_dsp/juce_dsp.h>

#include <limits>

namespace vornix
{

/** Changes the oversampling factor without a click. The paths cannot run side by
    side (the stages keep one state), so the old path fades out over a couple of
    milliseconds, the switch happens in that silence, and the new path fades in.
*/
class FactorFade
{
public:
    static constexpr double fadeSeconds = 0.002;

    void prepare (double sampleRate) noexcept;

    /** Full level, no fade under way. */
    void reset() noexcept;

    bool isIdle() const noexcept { return phase == Phase::idle; }

    /** Starts fading the current path out, unless a fade is under way. */
    void startFadeOut() noexcept;

    /** Samples until the current path has faded out; the switch belongs there. */
    int samplesUntilSwitch() const noexcept
    {
        return phase == Phase::fadingOut ? length - position : std::numeric_limits<int>::max();
    }

    bool switchDue() const noexcept { return phase == Phase::fadingOut && position >= length; }

    /** After the switch: the new path comes in. */
    void startFadeIn() noexcept;

    /** Applies the fade to every channel of the block and moves it on. */
    void process (juce::dsp::AudioBlock<float>& block) noexcept;

private:
    enum class Phase { idle, fadingOut, fadingIn };

    Phase phase = Phase::idle;
    int length = 1;
    int position = 0;
};

} // namespace vornix
