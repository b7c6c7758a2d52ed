#include "processor/TolmStripProcessor.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/StateXml.h"
#include "tests/support/MessageLoop.h"

#include <limits>

namespace
{
// Feeds arbitrary bytes to one processor's setStateInformation as a host's
// state blob, then checks that the state it saves afterwards restores the
// same parameters and window scale into a second processor.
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
        restore (target, freshState);
        restore (copy, freshState);

        target.setStateInformation (data, (int) std::min<size_t> (size, std::numeric_limits<int>::max()));

        const auto blob = savedState (target);

        if (blob.getSize() <= 9)
            return false;

        restore (copy, blob);

        const auto& expected = target.getParameters();
        const auto& actual = copy.getParameters();

        for (int i = 0; i < expected.size(); ++i)
            if (actual[i]->getValue() != expected[i]->getValue())
                return false;

        // The target's window never opened: a size chosen for it survives, and
        // without one the scale in use, 1, is saved.
        const auto expectedScale = target.guiScaleUserSet.load() ? target.savedGuiScale.load() : 1.0f;
        return copy.savedGuiScale.load() == expectedScale
               && copy.guiScaleUserSet.load() == target.guiScaleUserSet.load();
    }

private:
    static void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& blob)
    {
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
    }

    TolmStripProcessor target, copy;
    const juce::MemoryBlock freshState = savedState (target);
};
}

std::unique_ptr<FuzzCheck> makeFuzzCheck()
{
    return std::make_unique<StateRoundTrip>();
}
