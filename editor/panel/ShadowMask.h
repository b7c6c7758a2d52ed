#pragma once

#include <juce_graphics/juce_graphics.h>

namespace norvsum
{
// A drop shadow drawn pixel for pixel as juce::DropShadow::drawForPath draws
// it, but in two steps, so that one blurred mask can serve several shapes of
// the same form: the panel's three columns cast the same shadow, and the blur
// is most of the cost of painting the panel.
//
// The blur is JUCE's (rounded means of three neighbours, twice the radius times
// along the rows, then along the columns), computed a whole row at a time so
// that it runs on vector registers.
struct ShadowMask
{
    // The blurred mask of a shape's shadow under a clip (in the same
    // coordinates as the shape), over the area JUCE would blur for it.
    static ShadowMask make (const juce::DropShadow& shadow, const juce::Path& shape, juce::Rectangle<int> clip);

    // The shadow drawn in the shadow's colour, moved by shift; the same pixels
    // as the shape's own mask when area.translated (shift) is its area.
    void draw (juce::Graphics& g, const juce::DropShadow& shadow, juce::Point<int> shift = {}) const;

    juce::Image mask;
    juce::Rectangle<int> area;
};

// The area JUCE blurs for a shape's shadow under a clip.
juce::Rectangle<int> shadowArea (const juce::DropShadow& shadow, const juce::Path& shape, juce::Rectangle<int> clip);
}
