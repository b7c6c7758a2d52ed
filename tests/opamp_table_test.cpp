/*
 * Checks the op-amp transfer tables handed out by OpAmpTable::forSupply, where every requested
 * voltage maps to one of two shared tables. Concurrent callers must get the same object. Each
 * table must hold tableSize deviation points over a 48 V span, with a running trapezoid integral.
 * The follower built from a table (input plus looked-up deviation) must be linear in the middle,
 * clip toward the rails, and clip sooner on the lower supply.
 */
#include "circuit/OpAmpTable.h"
#include "circuit/TransferCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <vector>

using namespace norvwirn;

namespace
{
// The follower's output for input x: the input plus the table's deviation.
double followerOutput (const OpAmpTable& t, double x) { return x + t.lookup (x, t.table); }
} // namespace

TEST (OpAmpTable, SharedTablesAreBuiltOncePerSupplyEvenWhenRequestedConcurrently)
{
    // Two threads ask for each table at once: they must get the same object.
    const auto request = [] (double volts) { return std::async (std::launch::async, [volts] { return &OpAmpTable::forSupply (volts); }); };
    // All four requests are launched before any result is read, so a table may be built while
    // another thread asks for it; std::launch::async gives each request its own thread.
    auto a16 = request (16.0), b16 = request (16.0), a19 = request (19.0), b19 = request (19.0);

    const auto* table16 = a16.get();
    const auto* table19 = a19.get();
    EXPECT_EQ (b16.get(), table16);
    EXPECT_EQ (b19.get(), table19);
    EXPECT_NE (table16, table19);

    // Requests snap to a table: 16.99 and even -5 get the 16 V one, 18.51 and 1e9 the 19 V one.
    EXPECT_EQ (&OpAmpTable::forSupply (16.99), table16);
    EXPECT_EQ (&OpAmpTable::forSupply (-5.0), table16);
    EXPECT_EQ (&OpAmpTable::forSupply (18.51), table19);
    EXPECT_EQ (&OpAmpTable::forSupply (1e9), table19);
}

TEST (OpAmpTable, TablesHold8192PointsAndTheirTrapezoidIntegral)
{
    for (const double volts : { 16.0, 19.0 })
    {
        const auto& t = OpAmpTable::forSupply (volts);
        ASSERT_EQ (t.table.size(), static_cast<size_t> (transfer::tableSize));
        ASSERT_EQ (t.integral.size(), static_cast<size_t> (transfer::tableSize));
        EXPECT_EQ (t.inputRange, 24.0);
        // 8192 points span 8191 intervals over 48 V, so step is 48/8191, about 0.00586 V.
        EXPECT_DOUBLE_EQ (t.step, 48.0 / 8191.0);
        EXPECT_EQ (t.integral[0], 0.0);

        // Each integral increment must equal the trapezoid over its interval: for neighbouring
        // deviations 0.01 and 0.03 that is (0.01 + 0.03) × step / 2, about 0.000117.
        for (size_t k = 1; k < t.table.size(); ++k)
            ASSERT_NEAR (t.integral[k] - t.integral[k - 1], (t.table[k - 1] + t.table[k]) * t.step / 2, 1e-12) << volts << " V, entry " << k;
    }
}

TEST (OpAmpTable, FollowerIsLinearInTheMiddleAndClipsTowardTheRails)
{
    struct Case { double volts, linearUpTo, clipsAbove; };
    // linearUpTo sits 3 V below each supply; clipsAbove is the supply itself.
    const Case cases[] = { { 16.0, 13.0, 16.0 }, { 19.0, 16.0, 19.0 } };

    for (const auto& c : cases)
    {
        const auto& t = OpAmpTable::forSupply (c.volts);

        // Steps of 0.125 V give 209 points from -13 to 13 V on the 16 V table, and each deviation
        // must stay within 2 mV of zero.
        for (double x = -c.linearUpTo; x <= c.linearUpTo; x += 0.125)
            ASSERT_NEAR (t.lookup (x, t.table), 0.0, 0.002) << c.volts << " V supply, x = " << x;

        // Beyond the supply the output stays below it: the deviation grows
        // with the input, negative above and positive below.
        EXPECT_LT (followerOutput (t, 24.0), c.clipsAbove);
        EXPECT_GT (followerOutput (t, -24.0), -c.clipsAbove);
        // The deviation at the table's top end is more than 1 V below the deviation at the supply
        // voltage, so clipping keeps deepening past the rail.
        EXPECT_LT (t.table.back(), t.lookup (c.clipsAbove, t.table) - 1.0);
        EXPECT_GT (t.table.front(), t.lookup (-c.clipsAbove, t.table) + 1.0);

        // The follower's output never falls as the input rises.
        for (size_t k = 3; k + 3 < t.table.size(); ++k)
            ASSERT_GE (t.table[k] + t.step, t.table[k - 1] - 1e-12) << c.volts << " V, entry " << k;
    }
}

TEST (OpAmpTable, LowerSupplyClipsEarlier)
{
    const auto& t16 = OpAmpTable::forSupply (16.0);
    const auto& t19 = OpAmpTable::forSupply (19.0);

    for (const double x : { 17.0, 20.0, 24.0 })
    {
        // At 17, 20 and 24 V the 16 V follower sits more than 1 V inside the 19 V one, on both
        // sides.
        EXPECT_LT (followerOutput (t16, x), followerOutput (t19, x) - 1.0) << x;
        EXPECT_GT (followerOutput (t16, -x), followerOutput (t19, -x) + 1.0) << x;
    }
}
