/*
 * Tests VcaTableSet, a single shared instance holding six tables for the levels in levelsDb, from
 * 0 to 24 dB. Each table has 8192 points over inputs -8 to 8 and comes with its running trapezoid
 * integral. lookup clamps at the ends and interpolates between entries. The deviations must stay
 * small for small signals, compress at full scale, and grow with level.
 */
#include "circuit/TransferCurve.h"
#include "circuit/VcaTableSet.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <future>
#include <limits>

using namespace norvwirn;

TEST (VcaTableSet, InstanceIsBuiltOnceEvenWhenRequestedConcurrently)
{
    // Two threads race for the instance. Both must get the same address, and so must a later call
    // on this thread.
    auto first = std::async (std::launch::async, []
                             { return &VcaTableSet::instance(); });
    auto second = std::async (std::launch::async, []
                              { return &VcaTableSet::instance(); });

    const auto* set = first.get();
    EXPECT_EQ (second.get(), set);
    EXPECT_EQ (&VcaTableSet::instance(), set);
}

TEST (VcaTableSet, SixLevelsOf8192PointsWithTheirIntegrals)
{
    const auto& set = VcaTableSet::instance();

    EXPECT_EQ (set.levelsDb, (std::array<double, 6> { 0.0, 5.0, 10.0, 15.0, 20.0, 24.0 }));
    EXPECT_EQ (set.inputRange, 8.0);
    // 8192 points over a width of 16 leave 8191 intervals.
    EXPECT_DOUBLE_EQ (set.step, 16.0 / 8191.0);

    for (size_t level = 0; level < set.tables.size(); ++level)
    {
        const auto& table = set.tables[level];
        const auto& integral = set.integrals[level];
        ASSERT_EQ (table.size(), static_cast<size_t> (transfer::tableSize)) << level;
        ASSERT_EQ (integral.size(), static_cast<size_t> (transfer::tableSize)) << level;
        EXPECT_EQ (integral[0], 0.0) << level;

        // Each increment equals the trapezoid area between neighbouring entries.
        for (size_t k = 1; k < table.size(); ++k)
            ASSERT_NEAR (integral[k] - integral[k - 1], (table[k - 1] + table[k]) * set.step / 2, 1e-12) << level << ", " << k;
    }
}

TEST (VcaTableSet, LookupClampsAtTheEndsAndKeepsNonFiniteInputsInRange)
{
    const auto& set = VcaTableSet::instance();
    // Any level would serve here; entry 3 is the 15 dB table.
    const auto& table = set.tables[3];
    const double inf = std::numeric_limits<double>::infinity();

    EXPECT_EQ (set.lookup (-8.0, table), table.front());
    EXPECT_EQ (set.lookup (-50.0, table), table.front());
    EXPECT_EQ (set.lookup (-inf, table), table.front());
    EXPECT_EQ (set.lookup (8.0, table), table.back());
    EXPECT_EQ (set.lookup (inf, table), table.back());
    // NaN takes the first entry, as minus infinity does.
    EXPECT_EQ (set.lookup (std::numeric_limits<double>::quiet_NaN(), table), table.front());

    // x is entry 1000's input. Half a step above it, lookup must return the mean of entries 1000
    // and 1001.
    const double x = 1000 * set.step - 8.0;
    EXPECT_NEAR (set.lookup (x + 0.5 * set.step, table), 0.5 * (table[1000] + table[1001]), 1e-12);
}

TEST (VcaTableSet, ColourGrowsWithSignalLevelAndGainReduction)
{
    const auto& set = VcaTableSet::instance();

    double previousColour = 0.0;
    for (size_t level = 0; level < set.tables.size(); ++level)
    {
        const auto& table = set.tables[level];
        // Small signals pass nearly unchanged, the largest are compressed.
        for (const double x : { -0.05, 0.05 })
            EXPECT_LT (std::abs (set.lookup (x, table)), 0.01 * std::abs (x) + 1e-4) << level << ", x = " << x;
        // At the ends the deviation pulls toward zero: negative at +8 and positive at -8.
        EXPECT_LT (set.lookup (8.0, table), -0.01) << level;
        EXPECT_GT (set.lookup (-8.0, table), 0.01) << level;

        // Full scale departs from the input, more at every higher level.
        const double colour = std::abs (set.lookup (1.0, table)) + std::abs (set.lookup (-1.0, table));
        EXPECT_GT (colour, previousColour) << level;
        previousColour = colour;
    }
}
