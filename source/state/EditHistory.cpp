/*
 * Listens to every parameter's gesture callbacks and to replacement of the parameter state tree.
 * Per parameter, a gesture's start value is remembered, and when the outermost gesture ends the
 * difference to the current values becomes one Step in an undo manager transaction;
 * recordAsOneStep instead snapshots all values before and after a whole change. Undo and redo
 * write values back through apply, which raises quiet so those writes are not recorded again. A
 * tree redirection sets restored, and the next undo, redo or recorded change clears the history
 * first.
 */
#include "state/EditHistory.h"

namespace vornix
{

// Holds only the parameters that changed, as index and normalised value, once for before and once
// for after.
class EditHistory::Step : public juce::UndoableAction
{
public:
    Step (EditHistory& ownerToUse, Values beforeToUse, Values afterToUse)
        : owner (ownerToUse), before (std::move (beforeToUse)), after (std::move (afterToUse))
    {
    }

    // Also runs when the step is first recorded; the parameters already hold these values then, so
    // apply writes nothing.
    bool perform() override
    {
        owner.apply (after);
        return true;
    }

    bool undo() override
    {
        owner.apply (before);
        return true;
    }

    // One unit per changed parameter plus one; the undo manager uses these units to limit how much
    // history it keeps.
    int getSizeInUnits() override { return (int) after.size() + 1; }

private:
    EditHistory& owner;
    const Values before;
    const Values after;
};

EditHistory::EditHistory (juce::AudioProcessor& processorToUse, juce::ValueTree& parameterStateToUse,
                          std::function<bool (const juce::AudioProcessorParameter&)> recordedToUse)
    : processor (processorToUse), parameterState (parameterStateToUse), recorded (std::move (recordedToUse))
{
    const auto& parameters = processor.getParameters();
    // One entry per parameter, indexed like processor.getParameters(); gesture callbacks with an
    // index outside this range are ignored.
    gestureStart.resize ((size_t) parameters.size(), 0.0f);
    openGestures.resize ((size_t) parameters.size(), 0);

    for (auto* parameter : parameters)
        parameter->addListener (this);

    parameterState.addListener (this);
}

EditHistory::~EditHistory()
{
    parameterState.removeListener (this);

    for (auto* parameter : processor.getParameters())
        parameter->removeListener (this);
}

bool EditHistory::undo()
{
    // Steps recorded before a restore refer to another state, so they are dropped first and undo
    // then finds nothing to undo.
    clearIfRestored();
    return undoManager.undo();
}

bool EditHistory::redo()
{
    clearIfRestored();
    return undoManager.redo();
}

bool EditHistory::canUndo() const
{
    // While a restore is pending, nothing is reported as undoable even though the manager still
    // holds steps.
    return ! restored.load() && undoManager.canUndo();
}

bool EditHistory::canRedo() const
{
    return ! restored.load() && undoManager.canRedo();
}

void EditHistory::clear()
{
    restored.store (false);
    undoManager.clearUndoHistory();
}

void EditHistory::clearIfRestored()
{
    // exchange reads and resets the flag in one operation, so a restore flagged on another thread
    // clears the history once.
    if (restored.exchange (false))
        undoManager.clearUndoHistory();
}

void EditHistory::setAsGesture (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

std::vector<float> EditHistory::currentValues() const
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

void EditHistory::recordAsOneStep (const std::function<void()>& change, std::unique_ptr<juce::UndoableAction> alongside)
{
    // With quiet raised, the gestures that change sends (through setAsGesture, for example) are
    // ignored, so the whole change becomes one step built from these two snapshots.
    const auto before = currentValues();
    ++quiet;
    change();
    --quiet;
    record (before, currentValues(), std::move (alongside));
}

void EditHistory::parameterGestureChanged (int index, bool starting)
{
    // Gestures come from the editor; anything else (or this history's own) is no edit.
    if (quiet > 0 || ! juce::MessageManager::existsAndIsCurrentThread()
        || index < 0 || index >= (int) openGestures.size())
        return;

    auto* parameter = processor.getParameters()[index];
    auto& open = openGestures[(size_t) index];

    if (starting)
    {
        // Nested starts only count up; the start value is taken at the outermost one.
        if (open++ == 0)
            gestureStart[(size_t) index] = parameter->getValue();
        return;
    }

    // An end without a start is ignored, and an inner end waits for the outer one. Example: a drag
    // from 0.2 to 0.6 gives before 0.2 and after 0.6 at this index, and every other entry matches,
    // so only this parameter is recorded.
    if (open == 0 || --open > 0)
        return;

    auto before = currentValues();
    before[(size_t) index] = gestureStart[(size_t) index];
    record (before, currentValues());
}

void EditHistory::record (const std::vector<float>& before, const std::vector<float>& after,
                          std::unique_ptr<juce::UndoableAction> alongside)
{
    Values from, to;
    const auto& parameters = processor.getParameters();

    for (size_t k = 0; k < before.size(); ++k)
    {
        // Unchanged values and parameters the recorded predicate excludes are left out of the
        // step.
        if (before[k] == after[k] || ! recorded (*parameters[(int) k]))
            continue;

        from.emplace_back ((int) k, before[k]);
        to.emplace_back ((int) k, after[k]);
    }

    // With nothing changed and nothing alongside, no step is made and a pending restore stays
    // pending.
    if (to.empty() && alongside == nullptr)
        return;

    clearIfRestored();
    // The Step and the alongside action share one transaction, so a single undo reverts both;
    // perform runs each action right away.
    undoManager.beginNewTransaction();
    if (! to.empty())
        undoManager.perform (new Step (*this, std::move (from), std::move (to)));
    if (alongside != nullptr)
        undoManager.perform (alongside.release());
}

void EditHistory::apply (const Values& values)
{
    const auto& parameters = processor.getParameters();
    // Kept raised while writing, so the gestures setAsGesture sends are not recorded as new steps.
    ++quiet;

    for (const auto& [index, value] : values)
        if (auto* parameter = parameters[index]; parameter != nullptr && parameter->getValue() != value)
            setAsGesture (*parameter, value);

    --quiet;
}

void EditHistory::valueTreeRedirected (juce::ValueTree&)
{
    // A preset load replaces the tree too, but runs inside recordAsOneStep (on the
    // message thread, so `quiet` is this thread's to read then).
    if (! juce::MessageManager::existsAndIsCurrentThread() || quiet == 0)
        restored.store (true);
}

} // namespace vornix
