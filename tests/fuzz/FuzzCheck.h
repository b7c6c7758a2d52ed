#pragma once

#include <cstddef>
#include <memory>

// What a fuzz target does with one input: hands it, as input from outside, to
// one of the plug-in's readers, and checks what the reader made of it.
// The same check runs under libFuzzer (FuzzerMain.cpp) and in the ordinary
// test that replays the target's regression inputs (CorpusReplayTest.cpp).
class FuzzCheck
{
public:
    virtual ~FuzzCheck() = default;

    // False when what was read breaks the check; a crash, a hang or a leak
    // shows under the sanitizers and libFuzzer's limits instead.
    virtual bool survives (const void* data, size_t size) = 0;
};

// The target's check: each fuzz target defines it once, in its own source.
// Made after JUCE has started, and destroyed before it stops.
std::unique_ptr<FuzzCheck> makeFuzzCheck();
