#pragma once

#include <juce_core/juce_core.h>

namespace norvtolm
{
// One printed number of a scale: a knob's value in the parameter's units, or a
// fader level in dB, with the text to print there. The text is UTF-8.
struct ScaleMark
{
    float value;
    const char* text;
};

// A scale number as placed by a layout: the centre point of its text.
struct PlacedMark
{
    float x;
    float y;
    juce::String text;
};
}
