#pragma once

#include "strip/ChannelStrip.h"
#include "tests/strip/StripTestSignals.h"

#include <functional>
#include <memory>
#include <vector>

// Channel strips for the tests: prepared, parameterised and driven sample by
// sample as the processor's audio callback drives them.
namespace striptest
{
constexpr double rate = 48000.0;

inline std::unique_ptr<ChannelStrip> makeStrip (const ParameterSnapshot& settings, double sampleRate = rate)
{
    auto strip = std::make_unique<ChannelStrip>();
    strip->prepare (sampleRate);
    strip->setParameters (settings);
    return strip;
}

// Runs `length` samples; input and key are functions of the sample index.
inline std::vector<float> run (
    ChannelStrip& strip, std::size_t length, const std::function<float (std::size_t)>& input,
    const std::function<float (std::size_t)>& key = [] (std::size_t)
    { return 0.0f; })
{
    std::vector<float> out (length);
    for (std::size_t i = 0; i < length; ++i)
        out[i] = strip.processSample (input (i), key (i));
    return out;
}

inline std::function<float (std::size_t)> constant (float value)
{
    return [value] (std::size_t)
    { return value; };
}

inline std::function<float (std::size_t)> sine (double frequency, double amplitude)
{
    return [=] (std::size_t i)
    { return sineSample (frequency, rate, static_cast<long> (i), amplitude); };
}

inline float dbToGain (float db)
{
    return std::pow (10.0f, db / 20.0f);
}

// Output level in dB of a 1 kHz sine, relative to its input amplitude,
// measured over `cycles` periods from `start`.
inline double levelDb (const std::vector<float>& out, double amplitude, std::size_t start, double cycles = 20)
{
    return toDb (sineAmplitude (out, 1000.0, rate, start, cycles) / amplitude);
}

inline ParameterSnapshot micSettings (float gainDb)
{
    ParameterSnapshot s;
    s.line = false;
    s.inGain = gainDb;
    return s;
}

inline std::size_t samples (double milliseconds)
{
    return static_cast<std::size_t> (milliseconds * rate / 1000.0 + 0.5);
}
} // namespace striptest
