#include "StateRoundTrip.h"

#include <cstdlib>

// libFuzzer entry: arbitrary bytes as a host's state blob.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static juce::ScopedJuceInitialiser_GUI juce;
    static TolmStripProcessor target, copy;

    if (! stateSurvivesArbitraryInput (target, copy, data, (int) std::min<size_t> (size, 1 << 20)))
        std::abort();

    return 0;
}
