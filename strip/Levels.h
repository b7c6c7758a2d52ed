#pragma once

#include <cmath>

// The level and time arithmetic the strip's sections share.
namespace levels
{
constexpr double pi = 3.141592653589793;
constexpr double twoPi = 2.0 * pi;

// 2 pi and 4 pi rounded to single precision.
constexpr float twoPiF = static_cast<float> (twoPi);
constexpr float fourPiF = 2.0f * twoPiF;

// The gain of a level in decibels, 10^(db / 20), in the precision of the level.
template <typename Value>
Value decibelsToGain (Value db)
{
    return std::pow (Value (10), db / Value (20));
}

// Coefficient of a one-pole smoother with the time constant `time`, at `rate`
// samples per unit of that time; computed in double, used as float.
inline float onePoleCoefficient (double time, double rate)
{
    return static_cast<float> (1.0 - std::exp (-1.0 / (time * rate)));
}
} // namespace levels
