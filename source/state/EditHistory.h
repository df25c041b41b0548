#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <vector>

namespace vornix
{

// Undo and redo of what the editor does to the parameters. A change is recorded
// when its gesture ends (a drag, a click, a wheel turn, a typed value: one step
// each); a preset load or a settings swap is recorded as one step around the whole
// change. Host automation and state restores come without gestures and are not
// recorded; a restored state starts a new history. Message thread only.
class EditHistory : private juce::AudioProcessorParameter::Listener, private juce::ValueTree::Listener
{
public:
    // `recorded` says which parameters count; momentary ones (a phase reset) do not.
    EditHistory (juce::AudioProcessor&, juce::ValueTree& parameterState,
                 std::function<bool (const juce::AudioProcessorParameter&)> recorded);
    ~EditHistory() override;

    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;
    void clear();

    // Runs `change` and records everything it did to the parameters as one step,
    // with `alongside` (performed now) undone and redone in the same step.
    void recordAsOneStep (const std::function<void()>& change, std::unique_ptr<juce::UndoableAction> alongside = {});

    // A change the editor makes outside a control's own gesture, with the gesture
    // around it so hosts record clean automation (and this history records it).
    static void setAsGesture (juce::AudioProcessorParameter&, float normalisedValue);

private:
    class Step;
    using Values = std::vector<std::pair<int, float>>;

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int index, bool starting) override;
    void valueTreeRedirected (juce::ValueTree&) override;

    std::vector<float> currentValues() const;
    void record (const std::vector<float>& before, const std::vector<float>& after,
                 std::unique_ptr<juce::UndoableAction> alongside = {});
    void apply (const Values& values);
    void clearIfRestored();

    juce::AudioProcessor& processor;
    juce::ValueTree& parameterState;
    std::function<bool (const juce::AudioProcessorParameter&)> recorded;
    juce::UndoManager undoManager;

    std::vector<float> gestureStart;
    std::vector<int> openGestures;
    // Above zero while this history itself changes the parameters.
    int quiet = 0;
    // A state restore may come on a host's thread; the message thread clears the history.
    std::atomic<bool> restored { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditHistory)
};

} // namespace vornix
