#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace norvtolm
{
// Where the parts of a knob go inside a rotary slider's area, and the colours
// that follow from the knob's own colour. Plain numbers, kept apart from the
// drawing so that the knob's shape can be checked without looking at pixels.
//
// Rotary angles are radians from 12 o'clock, growing clockwise, as the
// slider's own start and end angles.
struct KnobGeometry
{
    // One drawn piece of the scale arc, from <= to.
    struct ArcSegment
    {
        float from, to;
    };

    // The number of scale ticks, spread evenly from the start to the end angle.
    static constexpr int numTicks = 8;

    KnobGeometry (juce::Rectangle<int> area, float sliderPos, float rotaryStartAngle, float rotaryEndAngle);

    // The point at a rotary angle and a distance from the centre.
    juce::Point<float> pointAt (float rotaryAngle, float distance) const;

    // The rotary angle of scale tick k, 0 at the start angle and numTicks - 1
    // at the end angle.
    float tickAngle (int k) const;

    // The pieces of the scale arc for the given mark angles (any order): the
    // arc spans the travel with a gap around every mark inside it.
    std::vector<ArcSegment> scaleArc (std::vector<float> markAngles) const;

    // The mark angles of a "scaleN" text: numbers separated by commas; empty
    // tokens are skipped and a token that is no number counts as 0.
    static std::vector<float> parseMarks (const juce::String& text);

    // The cap's colour for the knob's colour.
    static juce::Colour capColour (juce::Colour knobColour);

    // A dark pointer on a light orange or yellow cap, a white one elsewhere.
    static bool pointerIsDark (float capHue, float capPerceivedBrightness);
    static juce::Colour pointerColour (juce::Colour capColour);

    float startAngle, endAngle;
    float centreX, centreY;
    float scaleRadius, bodyRadius, capRadius;
    float valueAngle;
    float lo, hi; // the travel, whichever way the knob turns
};
}
