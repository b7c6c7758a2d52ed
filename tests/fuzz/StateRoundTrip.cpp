#include "processor/TolmStripProcessor.h"
#include "processor/UntrustedXml.h"
#include "tests/fuzz/ExpectedParameters.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/StateXml.h"

#include <algorithm>
#include <limits>

namespace
{
// The text of a state blob as the host hands it over, found by the blob's
// layout alone: the magic, the text's length (a length past the end takes
// the bytes that are there), then the text. None when the bytes are no blob.
std::optional<std::pair<const char*, int>> blobText (const void* data, int size)
{
    constexpr juce::uint32 magic = 0x21324356;
    const auto* bytes = static_cast<const char*> (data);

    if (size <= 8 || juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length <= 0)
        return {};

    return std::make_pair (bytes + 8, std::min (length, size - 8));
}

// Feeds arbitrary bytes to one processor's setStateInformation as a host's
// state blob, then checks what it restored: every parameter holds the value
// that the text gives it read apart from the plug-in's reader
// (ExpectedParameters.h), and the window's scale is the root's, limited to
// 1..2; a text that the guarded reader refuses changes nothing. The state
// it saves afterwards must restore the same into a second processor.
class StateRoundTrip : public FuzzCheck
{
public:
    bool survives (const void* data, size_t size) override
    {
        // What the processors posted at the last input runs now, as a host's
        // message loop runs it between one session's restore and the next:
        // otherwise it would pile up from input to input.
        runPostedCalls();

        // Both start each input as new instances, whatever the last input
        // left, so that an input does the same whenever it runs and a saved
        // input shows its fault on its own.
        restoreState (target, freshState);
        restoreState (copy, freshState);

        const auto sizeAsInt = (int) std::min<size_t> (size, std::numeric_limits<int>::max());
        target.setStateInformation (data, sizeAsInt);

        if (! restoredAsRead (data, sizeAsInt))
            return false;

        const auto blob = savedState (target);

        if (blob.getSize() <= 9)
            return false;

        restoreState (copy, blob);

        // The target's window never opened: a size chosen for it survives, and
        // without one the scale in use, 1, is saved.
        const auto expectedScale = target.guiScaleUserSet.load() ? target.savedGuiScale.load() : 1.0f;
        return expected::currentValues (copy) == expected::currentValues (target)
               && copy.savedGuiScale.load() == expectedScale
               && copy.guiScaleUserSet.load() == target.guiScaleUserSet.load();
    }

private:
    bool restoredAsRead (const void* data, int size) const
    {
        const auto text = blobText (data, size);
        const auto xml = text.has_value() ? parseUntrustedXml (text->first, text->second) : nullptr;

        if (xml == nullptr)
            return expected::holds (target, freshValues) && target.savedGuiScale.load() == 1.0f && ! target.guiScaleUserSet.load();

        const auto scale = expected::number (xml->getStringAttribute ("guiScale").toStdString()).value_or (1.0);
        return expected::holds (target, expected::parameterValues (*xml, target))
               && target.savedGuiScale.load() == (float) std::clamp (scale, 1.0, 2.0)
               && target.guiScaleUserSet.load() == expected::switchOn (xml->getStringAttribute ("guiScaleUserSet").toStdString());
    }

    TolmStripProcessor target, copy;
    const juce::MemoryBlock freshState = savedState (target);
    const std::vector<float> freshValues = expected::currentValues (target);
};
}

std::unique_ptr<FuzzCheck> makeFuzzCheck()
{
    return std::make_unique<StateRoundTrip>();
}
