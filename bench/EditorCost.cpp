// What the open editor costs while the audio holds still, and how often its two
// views are drawn. The editor sits in a window on the display (run it under
// xvfb-run), the message loop runs as in a host, and a stand-in for an audio
// device calls processBlock in real time, 48 kHz in blocks of 512:
//   none     no device at all (a host stopped, a Standalone without an output)
//   silence  a device playing digital silence
//   tone     a device playing a 220 Hz tone that slowly rises and falls
// After a settling second the CPU time of the message thread, of the process,
// and of the device thread is taken over the run; "window" is the process less
// the device thread, in percent of one core. The views' paints are counted by
// an invisible child laid over each: whatever repaints a view paints it too.
// The pointer is parked outside the window, as when nobody points at it.
// With "empty" as third argument the window holds an empty component of the
// editor's size instead: what the framework's window alone costs, to be taken
// from the editor's figure.
#include "PluginProcessor.h"
#include "gui/PluginEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace
{
    double cpuSeconds (clockid_t clock)
    {
        timespec t {};
        clock_gettime (clock, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
    }

    struct PaintCounter : juce::Component
    {
        PaintCounter() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override { ++paints; }
        int paints = 0;
    };

    juce::Component* findChild (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getName() == name)
                return child;
            if (auto* found = findChild (*child, name))
                return found;
        }
        return nullptr;
    }

    class Device : public juce::Thread
    {
    public:
        Device (QuorAudioPluginProcessor& p, bool toneToUse) : juce::Thread ("device"), processor (p), tone (toneToUse) {}

        // The device thread's own CPU time so far, as of its last block.
        std::atomic<double> cpu { 0.0 };

    private:
        void run() override
        {
            constexpr double sampleRate = 48000.0;
            constexpr int blockSize = 512;
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            const double start = juce::Time::getMillisecondCounterHiRes();
            long long sample = 0;

            for (long long block = 0; ! threadShouldExit(); ++block)
            {
                const double due = start + (double) block * blockSize * 1000.0 / sampleRate;
                const double wait = due - juce::Time::getMillisecondCounterHiRes();
                if (wait > 0.0)
                    juce::Thread::sleep ((int) std::ceil (wait));

                buffer.clear();
                if (tone)
                    for (int i = 0; i < blockSize; ++i, ++sample)
                    {
                        const double t = (double) sample / sampleRate;
                        const auto level = (float) (0.3 + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 0.2 * t));
                        const auto value = level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t);
                        buffer.setSample (0, i, value);
                        buffer.setSample (1, i, value);
                    }

                processor.processBlock (buffer, midi);
                cpu.store (cpuSeconds (CLOCK_THREAD_CPUTIME_ID));
            }
        }

        QuorAudioPluginProcessor& processor;
        bool tone;
    };

    // On the message thread: marks the start of the run after the settling time,
    // hands the CPU seconds spent over the run on at its end and ends the loop.
    class Measurement : private juce::Timer
    {
    public:
        struct Figures
        {
            double message = 0.0, process = 0.0, device = 0.0;
        };

        Measurement (double settleSeconds, double runSeconds, const Device& deviceToWatch,
                     std::function<void()> startedToUse, std::function<void (Figures)> finishedToUse)
            : run (runSeconds), device (deviceToWatch), started (std::move (startedToUse)), finished (std::move (finishedToUse))
        {
            startTimer ((int) (settleSeconds * 1000.0));
        }

    private:
        void timerCallback() override
        {
            if (! running)
            {
                running = true;
                atStart = now();
                started();
                startTimer ((int) (run * 1000.0));
                return;
            }

            stopTimer();
            const auto atEnd = now();
            finished ({ atEnd.message - atStart.message, atEnd.process - atStart.process, atEnd.device - atStart.device });
            juce::MessageManager::getInstance()->stopDispatchLoop();
        }

        Figures now() const
        {
            return { cpuSeconds (CLOCK_THREAD_CPUTIME_ID), cpuSeconds (CLOCK_PROCESS_CPUTIME_ID), device.cpu.load() };
        }

        double run;
        const Device& device;
        std::function<void()> started;
        std::function<void (Figures)> finished;
        bool running = false;
        Figures atStart;
    };
} // namespace

// The measuring run as an application of its own, so the framework treats the
// window as a standalone program's (its X error handling included).
class EditorCostApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "vornix_editor_cost"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override
    {
        const auto args = juce::StringArray::fromTokens (commandLine, false);
        mode = args.size() > 0 ? args[0] : "silence";
        seconds = args.size() > 1 ? juce::jmax (1.0, args[1].getDoubleValue()) : 30.0;
        empty = args.size() > 2 && args[2] == "empty";
        if ((mode != "none" && mode != "silence" && mode != "tone") || (args.size() > 2 && ! empty))
        {
            std::fprintf (stderr, "usage: vornix_editor_cost [none|silence|tone] [seconds] [empty]\n");
            setApplicationReturnValue (2);
            quit();
            return;
        }

        processor.prepareToPlay (48000.0, 512);
        if (empty)
        {
            window = std::make_unique<juce::Component>();
            window->setOpaque (true);
            window->setSize (QuorAudioPluginEditor::editorWidth, QuorAudioPluginEditor::editorHeight);
        }
        else
        {
            editor.reset (processor.createEditorIfNeeded());
        }

        auto& shown = empty ? *window : *editor;
        shown.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasTitleBar);
        shown.setTopLeftPosition (0, 0);
        shown.setVisible (true);

        // Nobody points at the window: the pointer waits in the far corner of the screen.
        const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
        juce::Desktop::setMousePosition (screen.getBottomRight() - juce::Point<int> (1, 1));

        for (const auto* name : { "time_view", "spectral_view" })
        {
            if (empty)
                break;

            auto* view = findChild (*editor, name);
            auto counter = std::make_unique<PaintCounter>();
            view->addAndMakeVisible (*counter);
            counter->setBounds (view->getLocalBounds());
            counters.emplace_back (name, std::move (counter));
        }

        device = std::make_unique<Device> (processor, mode == "tone");
        if (mode != "none")
            device->startThread (juce::Thread::Priority::highest);

        measurement = std::make_unique<Measurement> (1.0, seconds, *device, [this] { paints (paintsAtStart); },
                                                     [this] (Measurement::Figures figures)
                                                     {
                                                         cpu = figures;
                                                         paints (paintsAtEnd);
                                                         report();
                                                         quit();
                                                     });
    }

    void shutdown() override
    {
        measurement.reset();
        if (device != nullptr)
            device->stopThread (2000);
        counters.clear();
        window.reset();
        if (editor != nullptr)
            processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    void systemRequestedQuit() override { quit(); }
    void anotherInstanceStarted (const juce::String&) override {}

private:
    void paints (std::vector<int>& into) const
    {
        for (auto& counter : counters)
            into.push_back (counter.second->paints);
    }

    void report() const
    {
        const auto percent = [this] (double cpuSeconds) { return 100.0 * cpuSeconds / seconds; };
        std::printf ("mode %s, %s, %.0f s\n", mode.toRawUTF8(), empty ? "empty window" : "editor", seconds);
        std::printf ("message thread  %6.2f %% of a core\n", percent (cpu.message));
        std::printf ("window          %6.2f %% of a core (process less device thread)\n", percent (cpu.process - cpu.device));
        std::printf ("device thread   %6.2f %% of a core\n", percent (cpu.device));
        for (size_t k = 0; k < counters.size(); ++k)
            std::printf ("%-15s %6.1f paints per second\n", counters[k].first.toRawUTF8(),
                         (paintsAtEnd[k] - paintsAtStart[k]) / seconds);
        std::fflush (stdout);
    }

    juce::String mode;
    double seconds = 30.0;
    QuorAudioPluginProcessor processor;
    std::unique_ptr<Device> device;
    bool empty = false;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<juce::Component> window;
    std::vector<std::pair<juce::String, std::unique_ptr<PaintCounter>>> counters;
    std::unique_ptr<Measurement> measurement;
    std::vector<int> paintsAtStart, paintsAtEnd;
    Measurement::Figures cpu;
};

// What START_JUCE_APPLICATION does, which refuses to appear in a plug-in's code.
int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return new EditorCostApplication(); };
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
