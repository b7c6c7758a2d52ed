#pragma once

#include <juce_graphics/juce_graphics.h>

namespace norvtolm
{
// The parts of a panel push button: a body that carries the text and, 1.2 px
// to its right, an upright lamp strip whose width grows with the button's.
// Plain numbers, kept apart from the drawing so that they can be checked
// without looking at pixels.
struct LampButtonGeometry
{
    // The font height and line limit of a button text.
    struct TextFit
    {
        float fontHeight;
        int maxLines;
    };

    LampButtonGeometry (float buttonWidth, float buttonHeight);

    // A text with a line break gets the smaller font and two lines, even when
    // it would fit on one line at the larger size.
    TextFit textFitFor (const juce::String& text) const;

    // Where the text goes: the body, rounded to whole pixels.
    juce::Rectangle<int> textArea() const;

    float width, height; // the button less a pixel all round
    float lampAllowance;
    juce::Rectangle<float> body, lamp;
    juce::Point<float> lampCentre;
};
}
