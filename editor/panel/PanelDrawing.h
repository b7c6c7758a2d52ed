#pragma once

#include <juce_graphics/juce_graphics.h>

namespace norvsum
{
// The maker's logo, in design coordinates; the window opens the maker's web
// site when it is clicked.
inline const juce::Rectangle<float> logoSquare { 311.0f, 467.0f, 55.0f, 55.0f };

// The window's panel behind the controls: background and top sheen, three
// raised columns (drop shadow, metal gradient, texture, edge light and shade,
// bevel, outline, four screws each), a vignette, the two "pull" captions and
// the maker's logo.
//
// Everything is drawn in the 470 x 550 design coordinates under the scale
// width / 470, for an editor of width x height pixels. The logo may be a null
// image; it is then left out. The graphics state is restored afterwards.
void drawPanel (juce::Graphics& g, int width, int height, const juce::Image& noiseTexture, const juce::Image& logo);
}
