#include "processor/ParameterIds.h"
#include "processor/TolmStripProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// A host may save and restore state on one thread while its audio thread runs
// the processor: neither side may crash, hang, or see torn state.
TEST (ThreadingTest, StateCallsWhileTheAudioThreadProcesses)
{
    constexpr int blockSize = 256;
    TolmStripProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);

    // Two distinct states to alternate between.
    juce::MemoryBlock quiet, busy;
    processor.getStateInformation (quiet);
    for (const auto* id : { ParameterIds::compOn, ParameterIds::gateMode, ParameterIds::hpfOn, ParameterIds::eqPreDyn, ParameterIds::forceMono })
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (1.0f);
    }
    processor.guiScaleUserSet = true;
    processor.getStateInformation (busy);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };

    std::thread audio ([&]
                       {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        while (! stop.load())
        {
            for (int i = 0; i < blockSize; ++i)
            {
                buffer.setSample (0, i, 0.5f * std::sin (0.02f * (float) i));
                buffer.setSample (1, i, 0.4f * std::sin (0.03f * (float) i));
            }

            processor.processBlock (buffer, midi);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        finite = false;

            ++blocks;
        } });

    for (int round = 0; round < 200; ++round)
    {
        const auto& state = (round % 2 == 0) ? busy : quiet;
        processor.setStateInformation (state.getData(), (int) state.getSize());

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        ASSERT_GT (saved.getSize(), 9u);
    }

    // Let the audio thread run at least a few blocks after the last restore.
    const auto target = blocks.load() + 4;
    while (blocks.load() < target)
        std::this_thread::yield();

    stop = true;
    audio.join();

    EXPECT_TRUE (finite.load());
    EXPECT_GT (blocks.load(), 4);
    EXPECT_EQ (processor.apvts.getRawParameterValue (ParameterIds::compOn)->load(), 0.0f); // the last restore was the quiet state
    EXPECT_FALSE (processor.guiScaleUserSet.load());
}
