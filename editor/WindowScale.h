#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// The window's scale rules: designed at 470 x 550, shown at 1 to 2 times.
namespace norvtolm
{
constexpr int designWidth = 470;
constexpr int designHeight = 550;
constexpr float minScale = 1.0f;
constexpr float maxScale = 2.0f;

// A scale limited to 1..2; anything below 1, or not a number, gives 1.
inline float limitedScale (float scale)
{
    return std::isfinite (scale) && scale >= minScale ? std::min (scale, maxScale) : minScale;
}

// The window's pixel size at a scale: the product in single precision, taken to
// the nearest integer with ties to even (822 x 962 at 1.75).
inline int scaledWidth (float scale) { return juce::roundToInt (scale * (float) designWidth); }
inline int scaledHeight (float scale) { return juce::roundToInt (scale * (float) designHeight); }
}
