#pragma once

#include "strip/Levels.h"

#include <cmath>

// Periodic waveforms of the power-supply model, formed from sines the caller
// takes in blocks (see BlockMath.h).
namespace supplywave
{

// Mains waveform sin t + 0.03 sin 3t + 0.01 sin 5t from s = sin t, through
// sin 3t = s (3 - 4 s^2) and sin 5t = s (5 - 20 s^2 + 16 s^4).
inline float hum (float s)
{
    const float s2 = s * s;
    const float sin3 = s * (3.0f - 4.0f * s2);
    const float sin5 = s * (5.0f + s2 * (16.0f * s2 - 20.0f));
    return s + 0.03f * sin3 + 0.01f * sin5;
}

// Full-wave rectified ripple with a touch of second harmonic,
// |sin 2 pi p| * 1.4 - 0.6 + 0.3 sin(4 pi p + 0.5), from the two sines.
inline float ripple (float fundamentalSine, float harmonicSine)
{
    return std::fabs (fundamentalSine) * 1.4f - 0.6f + 0.3f * harmonicSine;
}

// The angles of the two ripple sines at phase p (cycles).
inline float rippleFundamentalAngle (float phase) { return levels::twoPiF * phase; }
inline float rippleHarmonicAngle (float phase) { return levels::fourPiF * phase + 0.5f; }
} // namespace supplywave
