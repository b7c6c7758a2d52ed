#include "plugin/Vst3StateTrailer.h"

#include "tests/plugin/vst3/TrailedStates.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <limits>

// The trailer of a state as JUCE's VST3 layer is given it, read by its known
// bytes: for each state, the leading bytes that are the plug-in's own and the
// bypass of a section of exactly JUCE's form, without an allocation whatever
// the state claims (and, in the sanitizer build, without a read outside it).

namespace
{
using trailedstates::PluginPart;

const juce::MemoryBlock blob = trailedstates::randomBytes (100, 3);

size_t sizeOf (PluginPart part, const juce::MemoryBlock& state)
{
    switch (part)
    {
        case PluginPart::blob:
            return blob.getSize();
        case PluginPart::wholeState:
            return state.getSize();
        case PluginPart::nothing:
            break;
    }
    return 0;
}

vst3trailer::StateParts splitCountingAllocations (const void* state, int size)
{
    const auto before = allocationCount();
    const auto parts = vst3trailer::split (state, size);
    EXPECT_EQ (allocationCount(), before);
    return parts;
}
} // namespace

TEST (Vst3StateTrailerTest, EveryStateGivesThePluginItsPartAndBypassOnlyFromJucesSection)
{
    auto cases = trailedstates::casesAround (blob);
    const juce::String name (vst3trailer::sectionName);
    cases.push_back ({ "no trailer", blob, PluginPart::wholeState, {} });
    cases.push_back ({ "a state shorter than the trailer's name", { name.toRawUTF8() + 1, (size_t) name.length() - 1 }, PluginPart::wholeState, {} });
    cases.push_back ({ "the trailer's name alone", { name.toRawUTF8(), (size_t) name.length() }, PluginPart::wholeState, {} });
    cases.push_back ({ "random bytes", trailedstates::randomBytes (65536, 11), PluginPart::wholeState, {} });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto parts = splitCountingAllocations (c.state.getData(), (int) c.state.getSize());
        EXPECT_EQ (parts.pluginStateSize, sizeOf (c.pluginPart, c.state));
        EXPECT_EQ (parts.bypass, c.bypass);
    }
}

// The layer passes the state's size as an int, which the host may have made
// negative; the state below would be read with its bypass at its true size.
TEST (Vst3StateTrailerTest, ANegativeSizeHoldsNothing)
{
    const auto state = trailedstates::trailed (blob, trailedstates::juceSection (true));

    for (const auto size : { -1, -(int) state.getSize(), std::numeric_limits<int>::min() })
    {
        const auto parts = splitCountingAllocations (state.getData(), size);
        EXPECT_EQ (parts.pluginStateSize, 0u) << size;
        EXPECT_FALSE (parts.bypass.has_value()) << size;
    }
}
