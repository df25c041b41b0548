// Blocks run on one thread while another does what editors and hosts do from
// theirs. Run under ThreadSanitizer by scripts/sanitize.sh thread; in the normal
// suite it checks that nothing crashes and the output stays finite.
#include "ProcessorFixture.h"

#include <thread>

using namespace vornix::test;

TEST (Threading, RequestsStateAndAutomationWhileBlocksRun)
{
    QuorAudioPluginProcessor processor;
    setRaw (processor, "lfo1_switch", 1.0f);
    setRaw (processor, "lfo1_amount", 1.0f);
    setRaw (processor, "lfo1", 4.0f);
    setRaw (processor, "delay_time", 80.0f);
    processor.prepareToPlay (48000.0, 256);

    juce::MemoryBlock savedState;
    processor.getStateInformation (savedState);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::int64 position = 0;
        while (running.load())
        {
            fillSine (buffer, 330.0, 48000.0, 0.5f, position);
            position += 256;
            if (blocks.load() % 50 == 49)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        finite = false;
            ++blocks;
        }
    });

    using Stage = QuorAudioPluginProcessor::SwitchedStage;
    const Stage stages[] = { Stage::drive, Stage::vornix, Stage::crush, Stage::delay, Stage::lowPass };

    for (int round = 0; round < 400 || blocks.load() < 200; ++round)
    {
        processor.resetLfoPhase (round % 7);
        processor.requestStageOnGain (stages[round % 5], round % 2 == 0);
        setRaw (processor, "drive_parameter", (float) (round % 100));
        setRaw (processor, "oversampling_parameter", (float) (round % 5));
        processor.envelopeFollowerActive = round % 3 == 0;

        if (round % 10 == 0)
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            processor.setStateInformation (savedState.getData(), (int) savedState.getSize());
        }

        // Reading what the editor reads.
        juce::ignoreUnused (processor.envelopeValue.load(), processor.getLfos().activity (1),
                            processor.getScopeCapture().point (0, round % 512));
        std::this_thread::yield();
    }

    running = false;
    audio.join();
    EXPECT_TRUE (finite.load());
    EXPECT_GE (blocks.load(), 200);
}
