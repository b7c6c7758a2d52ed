/*
 * Checks the dynamics helpers against tables of expected values. The tests cover the compressor's
 * soft-knee gain curve (built from compressorSlope), a sweep through the knee for continuity and
 * monotonicity, the automatic release and attack times, and the gate's target gain by mode, state,
 * inversion and level. Each table is looped, and every failure message carries the inputs of its
 * row.
 */
#include "strip/Dynamics.h"

#include <gtest/gtest.h>

using namespace dynamics;

TEST (CompressorCurve, SoftKneeAroundTheThreshold)
{
    struct Case
    {
        float overDb;
        float ratio;
        float expectedDb;
    };
    // The rows fit a knee 6 dB wide: the gain is -slope * (over + 3)^2 / 12 inside it and -slope *
    // over above it. For example, 13 dB at 4:1 gives -0.75 * 13 = -9.75, and 10 dB at 2:1 gives
    // -0.5 * 10 = -5.
    const Case cases[] = {
        { -20.0f, 4.0f, 0.0f },
        { -3.0f, 4.0f, 0.0f },      // knee starts 3 dB below the threshold
        { 0.0f, 4.0f, -0.5625f },   // at the threshold: 0.75 * 9 / 12
        { 3.0f, 4.0f, -2.25f },     // knee ends 3 dB above
        { 13.0f, 4.0f, -9.75f },    // then 0.75 dB per dB
        { 1.5f, 4.0f, -1.265625f }, // inside the knee: 0.75 * 4.5^2 / 12
        { 10.0f, 1.0f, 0.0f },      // 1:1 never reduces
        { 10.0f, 2.0f, -5.0f },
        { 10.0f, 1000.0f, -9.99f }, // the top of the ratio control: slope -0.999
    };
    for (const auto& c : cases)
        EXPECT_NEAR (compressorGainDb (c.overDb, compressorSlope (c.ratio)), c.expectedDb, 1e-5f)
            << "over " << c.overDb << " dB at " << c.ratio << ":1";
}

TEST (CompressorCurve, IsContinuousAndMonotoneThroughTheKnee)
{
    // The 1000:1 ratio gives the steepest slope, so it is the ratio most likely to show a step.
    for (float ratio : { 1.5f, 4.0f, 1000.0f })
    {
        // The first sample comes from the start of the sweep, so the first comparison sees no
        // difference.
        float previous = compressorGainDb (-4.0f, compressorSlope (ratio));
        for (float over = -4.0f; over <= 4.0f; over += 0.01f)
        {
            const float gain = compressorGainDb (over, compressorSlope (ratio));
            // The gain may never rise as the level rises; 1e-6 allows for float rounding.
            ASSERT_LE (gain, previous + 1e-6f) << "ratio " << ratio << " over " << over;
            // At 1000:1 the gain falls by up to about 0.01 dB per 0.01 dB step. The accumulated
            // float step can slightly exceed 0.01, so 0.011 is the smallest bound that still
            // catches a jump.
            ASSERT_LT (previous - gain, 0.011f) << "jump at ratio " << ratio << " over " << over;
            previous = gain;
        }
    }
}

TEST (CompressorTimes, AutomaticReleaseFollowsTheReduction)
{
    struct Case
    {
        float gainDb;
        float expectedMs;
    };
    // The rows put 170 ms per 3 dB of reduction up to 6 dB and 1000 ms per 3 dB from 6 to 12 dB.
    // The -30 dB row checks that the time holds at 2400 ms beyond 12 dB.
    const Case cases[] = {
        { 0.0f, 60.0f },
        { -3.0f, 230.0f },
        { -6.0f, 400.0f },
        { -9.0f, 1400.0f },
        { -12.0f, 2400.0f },
        { -30.0f, 2400.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (autoReleaseMs (c.gainDb), c.expectedMs, 1e-3f) << c.gainDb << " dB";
}

TEST (CompressorTimes, AttackShortensAsTheFollowerLeads)
{
    struct Case
    {
        float leadDb;
        float expectedMs;
    };
    // A lead of zero or less keeps 7 ms. Each dB of lead then takes 0.5 ms off, so 6 dB gives 4
    // ms, down to a 1 ms floor reached at 12 dB.
    const Case cases[] = { { -5.0f, 7.0f }, { 0.0f, 7.0f }, { 6.0f, 4.0f }, { 12.0f, 1.0f }, { 40.0f, 1.0f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (compressorAttackMs (c.leadDb), c.expectedMs) << "lead " << c.leadDb << " dB";
}

TEST (GateTarget, ByModeStateAndLevel)
{
    // Close threshold -32 dB, range 40 dB.
    struct Case
    {
        GateMode mode;
        bool open;
        bool invert;
        float levelDb;
        float expectedDb;
    };
    const Case cases[] = {
        { GateMode::gate, true, false, -20.0f, 0.0f },
        { GateMode::gate, false, false, -31.0f, -40.0f }, // closed gate: the full range, whatever the level
        { GateMode::expander, true, false, -60.0f, 0.0f },
        { GateMode::expander, false, false, -31.0f, 0.0f },   // closed but inside the hysteresis band
        { GateMode::expander, false, false, -42.0f, -10.0f }, // 10 dB below the close threshold
        { GateMode::expander, false, false, -82.0f, -40.0f }, // 50 dB below: limited to the range
        { GateMode::gate, true, true, -20.0f, -40.0f },       // ducking while open
        { GateMode::gate, false, true, -60.0f, 0.0f },        // passes while closed
        { GateMode::expander, true, true, -20.0f, -40.0f },
    };
    // The mode is printed as an int because the enum class has no stream operator.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (gateTargetDb (c.mode, c.open, c.invert, c.levelDb, -32.0f, 40.0f), c.expectedDb)
            << "mode " << static_cast<int> (c.mode) << (c.open ? " open" : " closed") << (c.invert ? " inverted" : "")
            << " at " << c.levelDb << " dB";
}
