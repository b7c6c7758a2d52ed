#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The tapers of the plug-in's knobs: how a knob's position, 0 to 1, maps to
// the parameter's value.

// The six knob positions shared by most breakpoint tapers: 0, 1/6, 1/3, 2/3, 5/6, 1.
// The step from 1/3 straight to 2/3 is deliberate: the middle segment spans a third.
extern const std::vector<float> sixPointPositions;

// A continuous range whose skew puts `centre` at the knob's middle position.
// Outside start < centre < end the range stays linear.
juce::NormalisableRange<float> centredSkewRange (float start, float end, float centre);

// A range from the first to the last value, mapped piecewise-linearly through
// (position, value) breakpoints. Positions rise from 0 to 1, values rise too.
juce::NormalisableRange<float> BreakpointTaper (std::vector<float> values, std::vector<float> positions);

// Conversion functions of the breakpoint taper (the range start and end are ignored).
float breakpointFrom0To1 (const std::vector<float>& values, const std::vector<float>& positions, float x);
float breakpointTo0To1 (const std::vector<float>& values, const std::vector<float>& positions, float v);

// The microphone gain taper: 20..70 dB over four linear segments.
float micGainFrom0To1 (float rangeStart, float rangeEnd, float x);
float micGainTo0To1 (float rangeStart, float rangeEnd, float v);
