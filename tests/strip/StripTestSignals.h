#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

// Measurement helpers shared by the channel-strip tests.
namespace striptest
{
constexpr double pi = 3.141592653589793;

inline float sineSample (double frequency, double rate, long index, double amplitude = 1.0)
{
    return static_cast<float> (amplitude * std::sin (2.0 * pi * frequency * static_cast<double> (index) / rate));
}

// Amplitude of the component at `frequency` in signal[start ...], measured by
// correlation over the whole number of samples closest to `cycles` periods.
inline double sineAmplitude (const std::vector<float>& signal, double frequency, double rate, std::size_t start,
                             double cycles)
{
    const auto n = static_cast<std::size_t> (std::lround (cycles * rate / frequency));
    double s = 0.0, c = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double phase = 2.0 * pi * frequency * static_cast<double> (i) / rate;
        s += signal[start + i] * std::sin (phase);
        c += signal[start + i] * std::cos (phase);
    }
    return 2.0 * std::sqrt (s * s + c * c) / static_cast<double> (n);
}

inline double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}

// Largest magnitude in signal[begin, end).
inline float peak (const std::vector<float>& signal, std::size_t begin, std::size_t end)
{
    float p = 0.0f;
    for (std::size_t i = begin; i < end; ++i)
        p = std::fmax (p, std::fabs (signal[i]));
    return p;
}
} // namespace striptest
