#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/GuiSession.h"

#include <cstdint>
#include <cstdlib>

// libFuzzer's entry around one target's check: an input that fails the check
// ends the process as a crash does, and libFuzzer saves it.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Made at the first input and kept to the end of the process: libFuzzer
    // leaves through exit(), and JUCE's own statics, made after these, would
    // be gone before JUCE shut down. The session's temporary folders stay:
    // scripts/fuzz.sh runs the fuzzers in a temporary folder of its own.
    static auto* const session = new GuiSession();
    static auto* const check = makeFuzzCheck().release();
    juce::ignoreUnused (session);

    if (! check->survives (data, size))
        std::abort();

    return 0;
}
