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
    ScaleNumbers();

    // Lays the numbers out at their places, in this component's coordinates,
    // once: a repaint, at every move of the knob under them, only draws them.
    void place (const std::vector<PlacedMark>& marks);

    void paint (juce::Graphics& g) override;

private:
    struct Number
    {
        juce::String text;
        juce::Rectangle<float> box; // the text is centred in it
        juce::Path ink;             // its glyphs, laid out in the box
    };

    std::vector<Number> numbers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleNumbers)
};
}
