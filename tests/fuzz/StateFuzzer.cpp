#include "tests/fuzz/StateRoundTrip.h"

#include <cstdlib>

// libFuzzer entry: arbitrary bytes as a host's state blob.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Built once and kept to the end of the process: libFuzzer exits without
    // unwinding, so nothing here is destroyed.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* target = new TolmStripProcessor();
    static auto* copy = new TolmStripProcessor();
    juce::ignoreUnused (juce);

    if (! stateSurvivesArbitraryInput (*target, *copy, data, (int) std::min<size_t> (size, 1 << 20)))
        std::abort();

    return 0;
}
