/*
 * Tests the transfer helpers the table builders share, each in isolation on small or synthetic
 * data. lookup clamps and linearly interpolates; sweep walks triangle ramps; SweepBins sorts
 * points into bins and fills empty bins from below; makeMonotone stops a curve from falling;
 * deviationFromMeans turns bin means into a centred, smoothed deviation table; integrate forms the
 * running trapezoid sum. Every table has tableSize points spread evenly over [-range, range].
 */
#include "circuit/TransferCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace norvwirn;

namespace
{
constexpr double range = 24.0;
// The same bin width the op-amp tables use for a range of 24.
const double step = transfer::binWidth (range);

// A straight line, 3, 3.5, 4, ..., so every interpolated value has a known exact answer.
std::vector<double> ramp()
{
    std::vector<double> values (transfer::tableSize);
    for (size_t k = 0; k < values.size(); ++k)
        values[k] = 0.5 * static_cast<double> (k) + 3.0;
    return values;
}

// Entry k's input: inputOf(0) is -24 and inputOf(8191) is 24.
double inputOf (int k) { return k * step - range; }
} // namespace

TEST (TransferLookup, ClampsInterpolatesAndKeepsEveryIndexInRange)
{
    const auto values = ramp();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        double x, expected;
    };
    // Out-of-range and infinite inputs clamp to the nearest end. NaN gives the first entry, like
    // minus infinity.
    const Case cases[] = {
        { -range, values.front() },
        { -100.0, values.front() },
        { -inf, values.front() },
        { nan, values.front() },
        { range, values.back() },
        { 1e300, values.back() },
        { inf, values.back() },
        { inputOf (1000), values[1000] },
        { inputOf (5000) + 0.5 * step, 0.5 * (values[5000] + values[5001]) },
        { inputOf (8190) + 0.25 * step, 0.75 * values[8190] + 0.25 * values[8191] },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (transfer::lookup (c.x, values, range, step), c.expected, 1e-9) << "x = " << c.x;
}

TEST (TransferSweep, VisitsFourRampsStoppingShortOfEachEnd)
{
    std::vector<double> xs;
    // With a peak of 8 and 4 points per quarter ramp, the step is 2. The path climbs from 0 to 8,
    // falls to -8, climbs to 8, then falls toward 0, giving 24 points. Each ramp stops one step
    // before its end, and the next ramp starts there.
    transfer::sweep (8.0, 4, [&] (double x)
                     { xs.push_back (x); });

    const std::vector<double> expected { 0, 2, 4, 6,
                                         8, 6, 4, 2, 0, -2, -4, -6,
                                         -8, -6, -4, -2, 0, 2, 4, 6,
                                         8, 6, 4, 2 };
    EXPECT_EQ (xs, expected);
}

TEST (TransferBins, BinsByTruncationAndRejectsOutsidePoints)
{
    // A bin index is (x + range) / step truncated toward zero. Half a step below -range gives
    // -0.5, which truncates to 0.
    const transfer::SweepBins bins (range, step);

    EXPECT_EQ (bins.binOf (-range), 0);
    EXPECT_EQ (bins.binOf (-range - 0.5 * step), 0); // truncation toward zero
    EXPECT_EQ (bins.binOf (-range - 1.5 * step), -1);
    EXPECT_EQ (bins.binOf (inputOf (4000) + 0.9 * step), 4000);
    // Half a step above range gives 8191.5, which truncates to lastIndex. One and a half steps
    // above gives 8192, which is out of range and yields -1.
    EXPECT_EQ (bins.binOf (range + 0.5 * step), transfer::lastIndex);
    EXPECT_EQ (bins.binOf (range + 1.5 * step), -1);
    // NaN and infinity never land in a bin.
    EXPECT_EQ (bins.binOf (std::numeric_limits<double>::quiet_NaN()), -1);
    EXPECT_EQ (bins.binOf (std::numeric_limits<double>::infinity()), -1);
}

TEST (TransferBins, MeansHoldTheNearestFilledBinBelow)
{
    transfer::SweepBins bins (range, step);
    // Bin 3 averages to (1 + 2) / 2 = 1.5. Bins 0 to 2 have no filled bin below them and take the
    // fill value -16. Bins 4 to 9 hold 1.5, and bin 10 onward hold -4.
    bins.add (3, 1.0);
    bins.add (3, 2.0);
    bins.add (10, -4.0);

    const auto means = bins.heldMeans (-16.0);

    ASSERT_EQ (means.size(), static_cast<size_t> (transfer::tableSize));
    EXPECT_EQ (means[0], -16.0);
    EXPECT_EQ (means[2], -16.0);
    EXPECT_EQ (means[3], 1.5);
    EXPECT_EQ (means[9], 1.5);
    EXPECT_EQ (means[10], -4.0);
    EXPECT_EQ (means.back(), -4.0);
}

TEST (TransferCurve, MonotonePassNeverLetsTheCurveFall)
{
    // makeMonotone keeps a running maximum: the 1 is raised to 2 and the -5 to 3.
    std::vector<double> curve { 0.0, 2.0, 1.0, 3.0, -5.0, 4.0 };
    transfer::makeMonotone (curve);
    EXPECT_EQ (curve, (std::vector<double> { 0.0, 2.0, 2.0, 3.0, 3.0, 4.0 }));
}

TEST (TransferCurve, DeviationRemovesIdentityCentresAndSmooths)
{
    // A follower with gain 1 and an offset of 0.3 V, plus one spike.
    std::vector<double> means (transfer::tableSize);
    for (int k = 0; k < transfer::tableSize; ++k)
        means[static_cast<size_t> (k)] = inputOf (k) + 0.3;
    // A spike of 16 smoothed by the kernel 1 4 6 4 over 16 becomes exactly 1, 4, 6, 4, 1 on
    // entries 5998 to 6002.
    means[6000] += 16.0;

    const auto table = transfer::deviationFromMeans (means, range, step);

    ASSERT_EQ (table.size(), static_cast<size_t> (transfer::tableSize));
    EXPECT_NEAR (transfer::lookup (0.0, table, range, step), 0.0, 1e-12);
    EXPECT_NEAR (table[100], 0.0, 1e-12);
    EXPECT_NEAR (table.front(), 0.0, 1e-12);

    // The spike spreads over five entries in the ratio 1 4 6 4 1.
    const double kernel[] = { 1.0, 4.0, 6.0, 4.0, 1.0 };
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (table[static_cast<size_t> (5998 + i)], kernel[i], 1e-9);
    EXPECT_NEAR (table[5997], 0.0, 1e-12);
    EXPECT_NEAR (table[6003], 0.0, 1e-12);
}

TEST (TransferCurve, EndEntriesKeepTheirCentredValues)
{
    std::vector<double> means (transfer::tableSize);
    for (int k = 0; k < transfer::tableSize; ++k)
        means[static_cast<size_t> (k)] = inputOf (k);
    // Entries 0, 1 and the last one keep their values. Entry 2 is smoothed from its neighbours:
    // (1·1 + 4·2 + 6·0 + 4·0 + 1·0) / 16 = 0.5625.
    means[0] += 1.0;
    means[1] += 2.0;
    means[transfer::lastIndex] -= 3.0;

    const auto table = transfer::deviationFromMeans (means, range, step);

    EXPECT_NEAR (table[0], 1.0, 1e-12);
    EXPECT_NEAR (table[1], 2.0, 1e-12);
    EXPECT_NEAR (table[2], (1.0 + 4.0 * 2.0) / 16.0, 1e-12);
    EXPECT_NEAR (table[transfer::lastIndex], -3.0, 1e-12);
}

TEST (TransferCurve, IntegralIsTheRunningTrapezoidSum)
{
    std::vector<double> table (transfer::tableSize);
    // For f(x) = x, the integral from -24 to x_k is (x_k² − 24²) / 2. The trapezoid rule is exact
    // on a straight line, so only rounding separates the two.
    for (int k = 0; k < transfer::tableSize; ++k)
        table[static_cast<size_t> (k)] = inputOf (k); // integral of x is x^2 / 2 + const

    const auto integral = transfer::integrate (table, step);

    ASSERT_EQ (integral.size(), table.size());
    EXPECT_EQ (integral[0], 0.0);
    for (const int k : { 1, 4096, 8191 })
        EXPECT_NEAR (integral[static_cast<size_t> (k)], 0.5 * (inputOf (k) * inputOf (k) - range * range), 1e-9) << k;
}
