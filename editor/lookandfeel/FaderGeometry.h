#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace norvsum
{
// Where the parts of the channel fader go: the slot over the component's full
// height, the dB ticks beside it over the track area, and the cap with its
// grip lines at the slider's value. Plain numbers, kept apart from the drawing
// so that they can be checked without looking at pixels.
struct FaderGeometry
{
    // The dB values that get a tick pair, top to bottom. The track spans
    // +12 dB at its top to -60 dB at its bottom.
    static constexpr std::array<float, 7> tickDecibels { 12.0f, 6.0f, 0.0f, -6.0f, -12.0f, -24.0f, -48.0f };
    static constexpr int numGripLines = 7;
    static constexpr int middleGripLine = 3;

    // trackArea: the slider's track area from its layout; componentHeight:
    // the slider's own height; proportion: the value's proportion of the
    // range, 0 at the bottom and 1 at the top. capWidthMultiple scales the
    // cap's width; with insetCapTravel the cap stays inside the component,
    // otherwise its centre runs from the bottom edge to the top edge.
    FaderGeometry (juce::Rectangle<int> trackArea, float componentHeight, float proportion,
                   float capWidthMultiple, bool insetCapTravel);

    // The cap's height on a fader of this height: 15 % of it, at least 55 px.
    // The fader takes presses on the cap by the same height.
    static float capHeightFor (float componentHeight);

    // The whole-pixel height of the tick for tickDecibels[i].
    int tickY (size_t i) const;
    juce::Rectangle<float> leftTick (size_t i) const;
    juce::Rectangle<float> rightTick (size_t i) const;

    // The cap's grip lines and highlight, which a cap 6 px wide or narrower
    // leaves out.
    bool hasGrip() const;
    int gripLineY (int i) const;
    juce::Rectangle<float> gripLine (int i) const;
    juce::Rectangle<float> topHighlight() const;

    juce::Rectangle<int> trackArea;
    float centreX, slotWidth;
    juce::Rectangle<float> slot, cap;
};
}
