#pragma once

#include "editor/controls/ScaleMark.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace norvtolm
{
// The printed numbers of a knob's scale, painted on a layer over the knob:
// the knob's scale arc runs close to them and would otherwise cover parts of
// their glyphs, such as the sign of "-18". It takes no clicks.
class ScaleNumbers : public juce::Component
{
public:
    // The marks are the owner's, placed in this component's coordinates.
    explicit ScaleNumbers (const std::vector<PlacedMark>& marks);

    void paint (juce::Graphics& g) override;

private:
    const std::vector<PlacedMark>& marks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleNumbers)
};
}
