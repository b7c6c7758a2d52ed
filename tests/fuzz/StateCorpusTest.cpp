#include "tests/fuzz/StateRoundTrip.h"

#include <gtest/gtest.h>

// Replays the state fuzzer's corpus: every input is absorbed, and the state
// saved afterwards restores.
TEST (StateCorpusTest, EveryCorpusInputLeavesARestorableState)
{
    const auto corpus = juce::File (NORV_STATE_CORPUS).findChildFiles (juce::File::findFiles, false);
    ASSERT_FALSE (corpus.isEmpty());

    TolmStripProcessor target, copy;

    for (const auto& file : corpus)
    {
        juce::MemoryBlock data;
        ASSERT_TRUE (file.loadFileAsData (data));
        EXPECT_TRUE (stateSurvivesArbitraryInput (target, copy, data.getData(), (int) data.getSize()))
            << file.getFileName();
    }
}
