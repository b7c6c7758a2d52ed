/*
 * Implements the knob tapers the layout uses: a skewed continuous range, a piecewise-linear
 * breakpoint mapping carried in two lambdas, and a fixed four-segment curve for microphone gain.
 * Each taper is a pair of functions, one from knob position to value and one back, which
 * NormalisableRange calls in place of its own conversion.
 */
#include "processor/ParameterTapers.h"

#include <cmath>

const std::vector<float> sixPointPositions { 0.0f, 1.0f / 6.0f, 1.0f / 3.0f, 2.0f / 3.0f, 5.0f / 6.0f, 1.0f };

juce::NormalisableRange<float> centredSkewRange (float start, float end, float centre)
{
    juce::NormalisableRange<float> range (start, end, 0.0f, 1.0f, false);

    // A centre outside the span would make the log's argument zero, negative or at least one, so
    // in that case the skew stays at 1 (linear).
    if (start < centre && centre < end)
        range.skew = std::log (0.5f) / std::log ((centre - start) / (end - start));

    return range;
}

float breakpointFrom0To1 (const std::vector<float>& values, const std::vector<float>& positions, float x)
{
    // Interpolates within the first segment whose upper position reaches x. Any x above the last
    // position returns the last value, and any x below 0 extrapolates along the first segment.
    for (size_t i = 0; i + 1 < positions.size(); ++i)
        if (positions[i + 1] >= x)
            return ((x - positions[i]) / (positions[i + 1] - positions[i])) * (values[i + 1] - values[i]) + values[i];

    return values.back();
}

float breakpointTo0To1 (const std::vector<float>& values, const std::vector<float>& positions, float v)
{
    // With fewer than two values there is no segment to interpolate in, so the result is position
    // 1.
    if (values.size() < 2)
        return 1.0f;

    // A value above the last breakpoint maps to 1, while a value below the first extrapolates to a
    // negative position.
    for (size_t i = 0; i + 1 < values.size(); ++i)
        if (values[i + 1] >= v)
            return ((v - values[i]) / (values[i + 1] - values[i])) * (positions[i + 1] - positions[i]) + positions[i];

    return 1.0f;
}

juce::NormalisableRange<float> BreakpointTaper (std::vector<float> values, std::vector<float> positions)
{
    const auto start = values.front();
    const auto end = values.back();

    // The lambdas capture both vectors by value, so the range keeps its own breakpoints. The
    // range's start and end come from the first and last values.
    return { start, end,
             [values, positions] (float, float, float x)
             { return breakpointFrom0To1 (values, positions, x); },
             [values, positions] (float, float, float v)
             { return breakpointTo0To1 (values, positions, v); } };
}

float micGainFrom0To1 (float, float, float x)
{
    // The breaks at 0.33, 0.55 and 0.82 reach 30, 40 and 50 dB. For example, x = 0.5 gives 30 +
    // 0.17/0.22 × 10, about 37.7 dB.
    if (x < 0.33f)
        return 20.0f + x / 0.33f * 10.0f;
    if (x < 0.55f)
        return 30.0f + (x - 0.33f) / 0.22f * 10.0f;
    if (x < 0.82f)
        return 40.0f + (x - 0.55f) / 0.27f * 10.0f;
    return 50.0f + (x - 0.82f) / 0.18f * 20.0f;
}

float micGainTo0To1 (float, float, float v)
{
    if (v < 30.0f)
        return (v - 20.0f) / 10.0f * 0.33f;
    if (v < 40.0f)
        return 0.33f + (v - 30.0f) / 10.0f * 0.22f;
    if (v < 50.0f)
        return 0.55f + (v - 40.0f) / 10.0f * 0.27f;
    return 0.82f + (v - 50.0f) / 20.0f * 0.18f;
}
