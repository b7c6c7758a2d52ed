/*
 * Splits a push button, less a pixel all round, into a text body and a lamp strip, and picks the
 * text's size and line count.
 */
#include "editor/lookandfeel/LampButtonGeometry.h"

#include <algorithm>

namespace norvtolm
{
// The lamp takes 22 % of the width, held between 4.5 and 9 px and never more than the width: 40 px
// gives 8.8, 100 px gives 9.
LampButtonGeometry::LampButtonGeometry (float buttonWidth, float buttonHeight)
    : width (std::max (buttonWidth - 2.0f, 0.0f)),
      height (std::max (buttonHeight - 2.0f, 0.0f)),
      lampAllowance (std::min (width, std::max (4.5f, std::min (9.0f, 0.22f * width))))
{
    body = { 1.0f, 1.0f, std::max (width - lampAllowance - 0.8f, 0.0f), height };
    lamp = { width + 1.4f - lampAllowance, 1.0f, std::max (lampAllowance - 0.8f, 0.0f), height };
    lampCentre = { lamp.getCentreX(), 1.0f + height / 2.0f };
}

LampButtonGeometry::TextFit LampButtonGeometry::textFitFor (const juce::String& text) const
{
    // Any line break selects the two-line fit.
    if (text.contains ("\n"))
        return { std::min (0.42f * height, 9.0f), 2 };

    return { std::min (0.66f * height, 11.5f), 1 };
}

juce::Rectangle<int> LampButtonGeometry::textArea() const
{
    return { 1, 1, juce::roundToInt (body.getWidth()), juce::roundToInt (height) };
}
}
