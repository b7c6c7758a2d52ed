// The block functions against the library's double-precision functions: each
// result must be the double-precision result rounded to float, on fine grids
// across the whole range and beside the points where the reductions change.
#include "strip/BlockMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

namespace
{
// Counts the results that differ from reference, reporting the first few.
int countWrong (const std::vector<float>& inputs, const std::vector<float>& results,
                const std::function<float (float)>& reference)
{
    int wrong = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (results[i] != reference (inputs[i]) && ++wrong <= 5)
            ADD_FAILURE() << "at " << inputs[i] << ": " << results[i] << " instead of " << reference (inputs[i]);
    return wrong;
}

std::vector<float> grid (double from, double to, int steps)
{
    std::vector<float> values;
    for (int i = 0; i <= steps; ++i)
        values.push_back (static_cast<float> (from + (to - from) * i / steps));
    return values;
}

// The `count` floats on either side of x.
void addNeighbours (std::vector<float>& values, float x, int count)
{
    float below = x, above = x;
    for (int i = 0; i < count; ++i)
    {
        values.push_back (below = std::nextafter (below, -INFINITY));
        values.push_back (above = std::nextafter (above, INFINITY));
    }
}
} // namespace

TEST (BlockMath, SinesAreTheFloatsNearestTheExactSines)
{
    // The reduction subtracts the nearest multiple of pi and the polynomial
    // covers up to pi/2 either side: both ends are probed closely.
    auto angles = grid (-blockmath::maxAngle, blockmath::maxAngle, 2000000);
    for (int k = -40; k <= 40; ++k)
        addNeighbours (angles, static_cast<float> (k * 1.5707963267948966), 64);

    std::vector<float> sines (angles.size());
    blockmath::sinesOf (angles.data(), sines.data(), static_cast<int> (angles.size()));
    EXPECT_EQ (countWrong (angles, sines, [] (float x)
                           { return static_cast<float> (std::sin (static_cast<double> (x))); }),
               0);
}

TEST (BlockMath, GainsAreTheFloatsNearestTheExactPowersOfTen)
{
    // Every float quotient across the gains a strip uses, then the ends of
    // the range, which overflow and underflow as the float power does.
    auto decibels = grid (-200.0, 200.0, 2000000);
    for (const float end : { -blockmath::maxDecibels, blockmath::maxDecibels, 0.0f, -0.0f, 1e-30f })
        decibels.push_back (end);
    for (int k = -20; k <= 20; ++k) // where the power of two changes
        addNeighbours (decibels, static_cast<float> ((k + 0.5) * 6.020599913279624), 32);

    std::vector<float> gains (decibels.size());
    blockmath::gainsOf (decibels.data(), gains.data(), static_cast<int> (decibels.size()));
    EXPECT_EQ (countWrong (decibels, gains, [] (float db)
                           { return static_cast<float> (std::pow (10.0, static_cast<double> (db / 20.0f))); }),
               0);
}

TEST (BlockMath, DecibelsAreTwentyTimesTheFloatsNearestTheExactLogarithms)
{
    // Every float from the smallest normal to the largest in steps of about
    // 1e-4 of an octave, and beside the powers of two and the reduction's
    // turning point at sqrt 2.
    std::vector<float> magnitudes;
    for (float m = 1.17549435e-38f; std::isfinite (m); m = std::nextafter (m * 1.0001f, INFINITY))
        magnitudes.push_back (m);
    for (int e = -120; e <= 120; ++e)
    {
        addNeighbours (magnitudes, std::ldexp (1.0f, e), 32);
        addNeighbours (magnitudes, std::ldexp (1.41421354f, e), 32);
    }

    std::vector<float> decibels (magnitudes.size());
    blockmath::decibelsOf (magnitudes.data(), decibels.data(), static_cast<int> (magnitudes.size()));
    EXPECT_EQ (countWrong (magnitudes, decibels, [] (float m)
                           { return 20.0f * static_cast<float> (std::log10 (static_cast<double> (m))); }),
               0);
}
