#pragma once

#include <cmath>

// Periodic waveforms of the power-supply model, each evaluated from a single
// sine (and cosine) through the multiple-angle identities. They differ from a
// direct evaluation of every sine only by single-precision rounding (see the
// supply tests for the bound).
namespace supplywave
{

// 2 pi in single precision.
constexpr float twoPiF = 6.2831855f;

// Mains waveform: sin t + 0.03 sin 3t + 0.01 sin 5t, with
// sin 3t = s (3 - 4 s^2) and sin 5t = s (5 - 20 s^2 + 16 s^4).
inline float hum(float theta)
{
    const float s = std::sin(theta);
    const float s2 = s * s;
    const float sin3 = s * (3.0f - 4.0f * s2);
    const float sin5 = s * (5.0f + s2 * (16.0f * s2 - 20.0f));
    return s + 0.03f * sin3 + 0.01f * sin5;
}

// Full-wave rectified ripple with a touch of second harmonic, for a phase in
// cycles: |sin 2 pi p| * 1.4 - 0.6 + 0.3 sin(4 pi p + 0.5), with
// sin(2a + 0.5) = 2 sin a cos a cos 0.5 + (1 - 2 sin^2 a) sin 0.5.
inline float ripple(float phase)
{
    constexpr float cosHalf = 0.87758255f; // cos 0.5
    constexpr float sinHalf = 0.47942555f; // sin 0.5
    const float a = twoPiF * phase;
    const float s = std::sin(a);
    const float c = std::cos(a);
    const float secondHarmonic = 2.0f * s * c * cosHalf + (1.0f - 2.0f * s * s) * sinHalf;
    return std::fabs(s) * 1.4f - 0.6f + 0.3f * secondHarmonic;
}
} // namespace supplywave
