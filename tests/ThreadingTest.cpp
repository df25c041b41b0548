// Blocks run on one thread while another does what editors and hosts do from
// theirs. Run under ThreadSanitizer by scripts/sanitize.sh thread; in the normal
// suite it checks that nothing crashes and the output stays finite.
#include "ProcessorFixture.h"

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

    AudioThread audio (processor, 48000.0, 256, 330.0, 50);

    using Stage = QuorAudioPluginProcessor::SwitchedStage;
    const Stage stages[] = { Stage::drive, Stage::vornix, Stage::crush, Stage::delay, Stage::lowPass };

    for (int round = 0; round < 400 || audio.blockCount() < 200; ++round)
    {
        processor.resetLfoPhase (round % 7);
        processor.requestStageOnGain (stages[round % 5], round % 2 == 0);
        setRaw (processor, "drive_parameter", (float) (round % 100));
        setRaw (processor, "oversampling_parameter", (float) (round % 5));
        setRaw (processor, "output_volume_parameter", (float) (round % 11) / 10.0f);
        setRaw (processor, "envelope_follower_parameter", round % 3 == 0 ? 1.0f : 0.0f);

        if (round % 10 == 0)
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            processor.setStateInformation (savedState.getData(), (int) savedState.getSize());
        }

        // Reading what the editor reads, and computing a spectrum frame as its timer does.
        juce::ignoreUnused (processor.envelopeValue.load(), processor.getLfos().activity (1),
                            processor.getScopeCapture().point (0, round % 512));
        processor.getAnalyser().processPendingFrame();
        std::this_thread::yield();
    }

    audio.stop();
    EXPECT_TRUE (audio.everySampleFinite());
    EXPECT_GE (audio.blockCount(), 200);
}
