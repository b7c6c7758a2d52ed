#pragma once

#include "editor/WindowScale.h"

#include <juce_graphics/juce_graphics.h>

// Where the window tests' host puts the plug-in's window on the screen, and
// where things are in the window, in its design coordinates (the window's own
// design size).
namespace windowPlaces
{
using norvtolm::designHeight;
using norvtolm::designWidth;

inline const juce::Point<int> windowPosition { 40, 30 };

inline const juce::Point<float> compressorButton { 80.0f, 141.5f }; // "L/C"
inline const juce::Point<float> emptyPanel { 390.0f, 530.0f };      // below the fader, beside the meter
}
