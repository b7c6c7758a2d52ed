/*
 * Tests the per-supply op-amp tables and the follower curves they hold. forSupply returns
 * long-lived shared tables, so the tests compare their addresses to check sharing and which supply
 * selects which table. Each table stores the follower's deviation from its input over inputs -24
 * to 24, and followerOutput adds the input back to get the output itself. The tests check table
 * size, step and the running trapezoid integral, then the curve's shape: linear in the middle,
 * clipping toward the rails and never falling. One test prepares an OpAmpStage at two supplies to
 * show the stage clips at the supply it was given.
 */
#include "circuit/OpAmpStage.h"
#include "circuit/OpAmpTable.h"
#include "circuit/TransferCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>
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
    const auto request = [] (double volts)
    { return std::async (std::launch::async, [volts]
                         { return &OpAmpTable::forSupply (volts); }); };
    // All four requests start before any result is read, so the two requests for each supply race
    // each other; equal addresses show the racing threads end up sharing one table.
    auto a16 = request (16.0), b16 = request (16.0), a19 = request (19.0), b19 = request (19.0);

    const auto* table16 = a16.get();
    const auto* table19 = a19.get();
    EXPECT_EQ (b16.get(), table16);
    EXPECT_EQ (b19.get(), table19);
    // Different supplies must never share a table.
    EXPECT_NE (table16, table19);
}

TEST (OpAmpTable, SupplyVoltagePicksOneOfThreeTables)
{
    const auto* table16 = &OpAmpTable::forSupply (16.0);
    const auto* table18 = &OpAmpTable::forSupply (18.0);
    const auto* table19 = &OpAmpTable::forSupply (19.0);
    EXPECT_NE (table18, table16);
    EXPECT_NE (table18, table19);

    struct Case
    {
        double volts;
        const OpAmpTable* expected;
    };
    // The boundaries of the three bands: anything below 17 takes the 16 V table, 17 through 18.5
    // inclusive take the 18 V table, and anything above 18.5 takes the 19 V table. NaN lands in
    // the middle table.
    const Case cases[] = {
        { -5.0, table16 },
        { 16.99, table16 },
        { 17.0, table18 },
        { 18.5, table18 },
        { std::numeric_limits<double>::quiet_NaN(), table18 },
        { 18.51, table19 },
        { 1e9, table19 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (&OpAmpTable::forSupply (c.volts), c.expected) << c.volts;

    // The 18 V follower clips between the other two.
    const auto clipLevel = [] (const OpAmpTable* t)
    { return followerOutput (*t, 24.0); };
    // The clip level is the follower's output at the top input of 24. The 18 V level must sit at
    // least 1 V above the 16 V level and at least 0.5 V below the 19 V level.
    EXPECT_GT (clipLevel (table18), clipLevel (table16) + 1.0);
    EXPECT_LT (clipLevel (table18), clipLevel (table19) - 0.5);
}

TEST (OpAmpTable, StagePreparedForASupplyClipsAtThatSupply)
{
    // 5.0 in sample units is 17.4 V: clipped on 16 V, linear on 19 V.
    struct Case
    {
        double volts;
        float expected;
    };
    const Case cases[] = {
        { 16.0, static_cast<float> (followerOutput (OpAmpTable::forSupply (16.0), 24.0) * 0.28801843317972353) },
        { 19.0, 5.0f },
    };

    for (const auto& c : cases)
    {
        OpAmpStage stage;
        stage.prepare (48000.0, false, c.volts);
        stage.processSample (5.0f);
        EXPECT_NEAR (stage.processSample (5.0f), c.expected, 1e-3) << c.volts;
    }
}

TEST (OpAmpTable, TablesHold8192PointsAndTheirTrapezoidIntegral)
{
    for (const double volts : { 16.0, 19.0 })
    {
        const auto& t = OpAmpTable::forSupply (volts);
        ASSERT_EQ (t.table.size(), static_cast<size_t> (transfer::tableSize));
        ASSERT_EQ (t.integral.size(), static_cast<size_t> (transfer::tableSize));
        EXPECT_EQ (t.inputRange, 24.0);
        // 8192 points spanning -24 to 24 leave 8191 intervals over a width of 48.
        EXPECT_DOUBLE_EQ (t.step, 48.0 / 8191.0);
        EXPECT_EQ (t.integral[0], 0.0);

        // Each increment must equal the trapezoid area between two neighbouring entries. Together
        // with a first entry of zero, this pins down the whole running sum.
        for (size_t k = 1; k < t.table.size(); ++k)
            ASSERT_NEAR (t.integral[k] - t.integral[k - 1], (t.table[k - 1] + t.table[k]) * t.step / 2, 1e-12) << volts << " V, entry " << k;
    }
}

TEST (OpAmpTable, FollowerIsLinearInTheMiddleAndClipsTowardTheRails)
{
    struct Case
    {
        double volts, linearUpTo, clipsAbove;
    };
    // Linearity is checked up to 3 V below each supply, and the clipped output must stay under the
    // supply.
    const Case cases[] = { { 16.0, 13.0, 16.0 }, { 19.0, 16.0, 19.0 } };

    for (const auto& c : cases)
    {
        const auto& t = OpAmpTable::forSupply (c.volts);

        // Within the linear band the deviation stays within 2 mV, sampled every 0.125 V.
        for (double x = -c.linearUpTo; x <= c.linearUpTo; x += 0.125)
            ASSERT_NEAR (t.lookup (x, t.table), 0.0, 0.002) << c.volts << " V supply, x = " << x;

        // Beyond the supply the output stays below it: the deviation grows
        // with the input, negative above and positive below.
        EXPECT_LT (followerOutput (t, 24.0), c.clipsAbove);
        EXPECT_GT (followerOutput (t, -24.0), -c.clipsAbove);
        // The deviation at input 24 lies more than 1 V below the deviation at the supply voltage,
        // so clipping keeps deepening past the rail.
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

    // Past the 16 V rail the 16 V follower gives at least 1 V less than the 19 V follower. The
    // negative inputs mirror this.
    for (const double x : { 17.0, 20.0, 24.0 })
    {
        EXPECT_LT (followerOutput (t16, x), followerOutput (t19, x) - 1.0) << x;
        EXPECT_GT (followerOutput (t16, -x), followerOutput (t19, -x) + 1.0) << x;
    }
}
