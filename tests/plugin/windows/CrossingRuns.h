#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// What the Windows run compares between the Windows module under Wine and the
// Linux module: the same runs, each made through this platform's VST3 module
// in the test host. The Windows side makes them in a program of its own under
// Wine (WineHostTool.cpp) and hands the results over as files.
namespace crossing
{
// The strip's golden cases, through the module: each configuration at each rate.
int numGoldenCases();
juce::String goldenCaseName (int index);

// The module's output on a golden case, its two channels interleaved, as a
// DAW hosting the module receives it; empty when the module did not load.
std::vector<float> renderGoldenCase (int index);

// The session of a user who moved every control and chose the window's
// largest size but one, as a DAW keeps it for the module when it saves while
// the window is open.
juce::MemoryBlock savedSession();

// What a new instance of the module shows after restoring a session: each
// parameter's value, bit for bit, and the size of the window it opens (on the
// display: it runs the message loop until the window takes the session's size,
// or for a while).
juce::StringArray restoredSession (const juce::MemoryBlock& hostState);

// The window scale the saved session chose.
inline constexpr float sessionScale = 1.5f;
}
