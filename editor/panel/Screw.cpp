/*
 * Draws one screw in four layers, each over the last. First comes a translucent black disc offset
 * half a unit right and down as a shadow, then a 7-unit head with a vertical grey gradient. A thin
 * light outline follows, and a dark slot line runs across the centre.
 */
#include "editor/panel/Screw.h"

namespace norvsum
{
void drawScrew (juce::Graphics& g, float cx, float cy)
{
    g.setColour (juce::Colour (0x59000000));
    g.fillEllipse (cx - 4.0f, cy - 4.0f, 9.0f, 9.0f);

    const juce::Rectangle<float> head (cx - 3.5f, cy - 3.5f, 7.0f, 7.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF9AA6B0), cx, cy - 3.0f, juce::Colour (0xFF4D555D), cx, cy + 3.0f, false));
    g.fillEllipse (head);

    g.setColour (juce::Colour (0x40FFFFFF));
    g.drawEllipse (head, 0.7f);

    g.setColour (juce::Colour (0x80000000));
    g.drawLine (cx - 2.0f, cy - 1.5f, cx + 2.0f, cy + 1.5f, 1.0f);
}
}
