#pragma once

#include "processor/WindowScaleLimits.h"

#include <juce_core/juce_core.h>

// The window's scale rules: designed at 470 x 550, shown at 1 to 2 times
// (the limits are the processor's, which keeps the scale in its state).
namespace norvtolm
{
constexpr int designWidth = 470;
constexpr int designHeight = 550;

// The window's pixel size at a scale: the product in single precision, taken to
// the nearest integer with ties to even (822 x 962 at 1.75).
inline int scaledWidth (float scale) { return juce::roundToInt (scale * (float) designWidth); }
inline int scaledHeight (float scale) { return juce::roundToInt (scale * (float) designHeight); }
}
