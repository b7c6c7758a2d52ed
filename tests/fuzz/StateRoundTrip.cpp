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

    return copy.savedGuiScale.load() == 1.0f // the target's editor never applied a scale
           && copy.guiScaleUserSet.load() == target.guiScaleUserSet.load();
}
