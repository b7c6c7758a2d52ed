#pragma once

#include <juce_graphics/juce_graphics.h>

namespace norvtolm
{
// The round LED of a pull switch: the circle in the square of the switch's
// shorter side less a pixel, centred on the switch. Plain numbers, kept apart
// from the drawing so that they can be checked without looking at pixels.
struct SwitchLedGeometry
{
    SwitchLedGeometry (float switchWidth, float switchHeight);

    float size;
    juce::Rectangle<float> square;
    juce::Point<float> centre;
};
}
