#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/Watchdog.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// Replays a fuzz target's regression inputs, its folder of tests/fuzz/corpus:
// each passes the target's check as it must under the fuzzer, and one that
// hangs fails by its name. The suite is named after the target.
TEST (NORV_FUZZ_CORPUS_SUITE, EveryRegressionInputPassesTheCheck)
{
    const auto corpus = juce::File (NORV_FUZZ_CORPUS).findChildFiles (juce::File::findFiles, false);
    ASSERT_FALSE (corpus.isEmpty()) << "no input in " << NORV_FUZZ_CORPUS;

    const auto check = makeFuzzCheck();

    for (const auto& file : corpus)
    {
        juce::MemoryBlock data;
        ASSERT_TRUE (file.loadFileAsData (data)) << file.getFullPathName();

        const auto name = file.getFileName();
        const Watchdog watchdog (name.toRawUTF8());
        EXPECT_TRUE (check->survives (data.getData(), data.getSize())) << name;
    }
}
