#pragma once

#include <array>
#include <cstdint>
#include <random>

// Deterministic random sources of the channel strip. Every generator is seeded
// explicitly, so two strips prepared alike produce identical sequences.

// One uniform draw in [a, b): the top 24 bits of one engine output.
inline float uniformDraw (std::mt19937& engine, float a, float b)
{
    const float u = static_cast<float> (engine() >> 8) * 5.9604644775390625e-8f; // 2^-24
    return a + u * (b - a);
}

// One step of a 32-bit linear congruential generator; returns the new state
// read as a signed 32-bit integer and scaled to [-1, 1).
inline float nextLcgSample (std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return static_cast<float> (static_cast<std::int32_t> (state)) * 4.656612873077393e-10f; // 2^-31
}

// A random walk kept inside [lower, upper]: a step that overshoots a limit by d
// is folded back to land d/2 inside it.
struct BoundedWalk
{
    std::mt19937 engine { 42 };
    float value = 0.0f;
    float step = 0.0f;
    float lower = 0.0f;
    float upper = 0.0f;

    // Restarts the engine from `seed` with new limits; the current value is kept.
    void reset (std::uint32_t seed, float newStep, float newLower, float newUpper)
    {
        engine.seed (seed);
        step = newStep;
        lower = newLower;
        upper = newUpper;
    }

    float next()
    {
        value += uniformDraw (engine, -step, step);
        if (value > upper)
            value = upper - (value - upper) / 2.0f;
        if (value < lower)
            value = lower + (lower - value) / 2.0f;
        return value;
    }
};

// Slowly varying noise in [-1, 1): the mean of eight rows, where row 0 is
// redrawn on every call and row j (j >= 1) on every 2^j-th call, so the higher
// rows hold their values longer (Voss' method).
struct AveragedNoise
{
    std::array<float, 8> rows {};
    std::uint32_t counter = 0;
    std::mt19937 engine { 12345 };

    float next()
    {
        ++counter;
        rows[0] = uniformDraw (engine, -1.0f, 1.0f);
        if (counter != 0)
        {
            const int row = 1 + trailingZeros (counter);
            if (row < static_cast<int> (rows.size()))
                rows[static_cast<std::size_t> (row)] = uniformDraw (engine, -1.0f, 1.0f);
        }
        float sum = 0.0f;
        for (float r : rows)
            sum += r;
        return sum * 0.125f;
    }

private:
    static int trailingZeros (std::uint32_t v) // v != 0
    {
        int n = 0;
        while ((v & 1u) == 0u)
        {
            v >>= 1;
            ++n;
        }
        return n;
    }
};
