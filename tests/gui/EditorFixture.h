#pragma once

#include "PluginProcessor.h"
#include "ProcessorFixture.h"
#include "gui/PollClock.h"

#include <gtest/gtest.h>

// JUCE's Linux message loop runs one message at a time through this function;
// the tests call it to let posted clicks and asynchronous slider updates through.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace vornix::test
{

// A direct child, or any descendant, with this component name.
inline juce::Component* findChild (juce::Component& parent, const juce::String& name, bool deep = true)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getName() == name)
            return child;

        if (deep)
            if (auto* found = findChild (*child, name, true))
                return found;
    }

    return nullptr;
}

template <typename Type>
Type& findAs (juce::Component& parent, const juce::String& name)
{
    auto* found = dynamic_cast<Type*> (findChild (parent, name));
    if (found == nullptr)
        throw std::runtime_error (("no component \"" + name + "\" of the expected class").toStdString());
    return *found;
}

// Runs the message loop for a while (posted clicks, async updates, timers).
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

template <typename Predicate>
bool pumpUntil (Predicate done, int timeoutMilliseconds = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

// A click as the mouse makes it: posted, then delivered with the button flashed
// down, so Button::isOver() holds during the callbacks.
inline void click (juce::Button& button)
{
    struct Counter : juce::Button::Listener
    {
        int count = 0;
        void buttonClicked (juce::Button*) override { ++count; }
    } counter;

    button.addListener (&counter);
    button.triggerClick();
    pumpUntil ([&] { return counter.count > 0; });
    button.removeListener (&counter);
}

// Lets a button's click flash run out, so it is back in its normal state. JUCE
// ends the flash only after the button has been painted once, so paint it.
inline void waitForButtonRelease (juce::Button& button)
{
    button.createComponentSnapshot (button.getLocalBounds());
    pumpUntil ([&] { return button.getState() == juce::Button::buttonNormal; });
}

// One poll of a component the poll clock drives, as its tick would run it.
inline void tick (juce::Component& component)
{
    dynamic_cast<PollClock::Client&> (component).poll();
}

// A processor and an editor opened on it and closed again as a host does it,
// on top of whatever the fixture Base provides.
template <typename Base>
class EditorHost : public Base
{
protected:
    void openEditor()
    {
        closeEditor();
        editor.reset (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
    }

    void closeEditor()
    {
        if (editor != nullptr)
            processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    template <typename Type = juce::Component>
    Type& get (const juce::String& name)
    {
        return findAs<Type> (*editor, name);
    }

    QuorAudioPluginProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// A prepared processor with an editor open on it, as a host shows it.
class EditorFixture : public EditorHost<::testing::Test>
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 512);
        openEditor();
    }

    void TearDown() override { closeEditor(); }

    void processSilence (int numSamples)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }
};

} // namespace vornix::test
