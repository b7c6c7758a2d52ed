#include "editor/panel/Rand48.h"

#include <gtest/gtest.h>

namespace norvsum
{
TEST (Rand48, FirstDrawsFromThePanelStart)
{
    Rand48 random (20260626);

    for (const auto expected : { 0.4739059f, 0.3591989f, -0.0617417f })
        EXPECT_NEAR (random.nextDraw(), expected, 5.0e-8f);
}

TEST (Rand48, DrawsStayBelowOneHalfWhenTheTopBitsRoundUpToOne)
{
    // The state before a step whose top 32 bits are all ones; as a float they
    // round to 2^32, which would make the draw exactly +0.5.
    Rand48 random (0x4597E77E352Dull);
    EXPECT_FLOAT_EQ (random.nextDraw(), 0.99999988f - 0.5f);
}

TEST (Rand48, DrawsLieInTheHalfOpenUnitIntervalAroundZero)
{
    Rand48 random (20260626);
    float lowest = 1.0f, highest = -1.0f;

    for (int i = 0; i < 100000; ++i)
    {
        const auto draw = random.nextDraw();
        lowest = std::min (lowest, draw);
        highest = std::max (highest, draw);
    }

    EXPECT_GE (lowest, -0.5f);
    EXPECT_LT (highest, 0.5f);
    EXPECT_LT (lowest, -0.49f);
    EXPECT_GT (highest, 0.49f);
}
}
