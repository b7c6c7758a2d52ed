#pragma once

// Library functions of the strip's per-sample path, taken for many values at
// once. Each is evaluated in double precision, within a few double-precision
// ulps of the exact value, and only then rounded to float: the float nearest
// the exact result but in the rarest ties, as from the library's function.
// The loops have no branches and run on vector registers, so a block costs a
// fraction of one library call per value.
namespace blockmath
{

// Largest |angle| (radians) sinesOf takes; beyond it the reduction loses precision.
constexpr float maxAngle = 64.0f;

// sines[i] = sin(angles[i]) for 0 <= i < n; |angles[i]| <= maxAngle.
void sinesOf (const float* angles, float* sines, int n) noexcept;

// Largest |decibels| gainsOf takes.
constexpr float maxDecibels = 6000.0f;

// gains[i] = 10^(decibels[i] / 20), the quotient rounded to float first;
// |decibels[i]| <= maxDecibels.
void gainsOf (const float* decibels, float* gains, int n) noexcept;

// decibels[i] = 20 log10(magnitudes[i]), the logarithm rounded to float
// first; magnitudes[i] finite and at least the smallest normal float.
void decibelsOf (const float* magnitudes, float* decibels, int n) noexcept;

} // namespace blockmath
