#include "tests/fuzz/StateRoundTrip.h"

bool stateSurvivesArbitraryInput (TolmStripProcessor& target, TolmStripProcessor& copy,
                                  const void* data, int size)
{
    target.setStateInformation (data, size);

    juce::MemoryBlock blob;
    target.getStateInformation (blob);

    if (blob.getSize() <= 9)
        return false;

    copy.setStateInformation (blob.getData(), (int) blob.getSize());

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
