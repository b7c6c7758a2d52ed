/*
 * Checks OpAmpStage, which models a stage as its input voltage plus a tabulated deviation.
 * processSample scales each float sample to volts by voltsPerUnit, runs processCore and scales
 * back by unitsPerVolt, its reciprocal; processCore slew-limits the input, clamps it to +-24 V and
 * averages the deviation over the move since the previous sample. prepare sets the rate, the
 * optional DC blocker and the table and clears the state. Further tests cover flushing of tiny
 * outputs, NaN and infinite inputs, and processBlock matching processSample bit for bit.
 */
#include "circuit/OpAmpStage.h"
#include "circuit/TransferCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

using namespace norvwirn;

namespace
{
constexpr double fs = 48000.0;
constexpr double voltsPerUnit = 3.472;
constexpr double unitsPerVolt = 0.28801843317972353;

// Samples the deviation at tableSize points binWidth(24.0) apart, entry k at k * step - 24 V, and
// builds the table from them.
OpAmpTable tableOf (const std::function<double (double)>& deviation)
{
    std::vector<double> values (transfer::tableSize);
    const double step = transfer::binWidth (24.0);
    for (int k = 0; k < transfer::tableSize; ++k)
        values[static_cast<size_t> (k)] = deviation (k * step - 24.0);
    return OpAmpTable::fromDeviation (std::move (values));
}

// A follower that saturates softly toward +-15 V.
const OpAmpTable& softClipTable()
{
    // Built once; the follower's output, v plus the deviation, is then 15 tanh(v / 15).
    static const OpAmpTable table = tableOf ([] (double v)
                                             { return 15.0 * std::tanh (v / 15.0) - v; });
    return table;
}

// Deviation g * v: linear interpolation and trapezoid integration are exact
// on it, so the antialiased deviation over a move from p to c is g (p + c) / 2.
constexpr double linearGain = -0.25;
const OpAmpTable& linearTable()
{
    static const OpAmpTable table = tableOf ([] (double v)
                                             { return linearGain * v; });
    return table;
}

const OpAmpTable& zeroTable()
{
    static const OpAmpTable table = tableOf ([] (double)
                                             { return 0.0; });
    return table;
}

// The default 48 kHz is the rate the slew figures below assume.
OpAmpStage preparedStage (const OpAmpTable& table, bool dcBlock = false, double sampleRate = fs)
{
    OpAmpStage stage;
    stage.prepare (sampleRate, dcBlock, table);
    return stage;
}
} // namespace

TEST (OpAmpStage, ConstantInputSettlesAfterOneSampleOnTheFollowerCurve)
{
    const auto& table = softClipTable();

    for (const float x : { 0.5f, -1.2f, 4.0f, -6.5f })
    {
        auto stage = preparedStage (table);
        // The first sample is a move from the prepared 0 V, so its deviation is an average; each
        // later sample is a zero-length move that reads the table at c itself.
        stage.processSample (x);

        const double c = static_cast<double> (x) * voltsPerUnit;
        const auto expected = static_cast<float> ((c + table.lookup (c, table.table)) * unitsPerVolt);

        for (int i = 0; i < 50; ++i)
            ASSERT_EQ (stage.processSample (x), expected) << "x = " << x << ", sample " << i;

        // The simulated follower: close to 15 tanh (c / 15) V.
        EXPECT_NEAR (expected, 15.0 * std::tanh (c / 15.0) * unitsPerVolt, 1e-4);
    }
}

TEST (OpAmpStage, InputsBeyondTheTableRangeAreClampedTo24Volts)
{
    const auto& table = softClipTable();
    // At the clamp the output is 24 V plus the last table entry; 6.92 * 3.472 is about 24.03 V,
    // just past it.
    const auto expected = static_cast<float> ((24.0 + table.table.back()) * unitsPerVolt);

    for (const float x : { 6.92f, 10.0f, 1000.0f })
    {
        auto stage = preparedStage (table);
        stage.processSample (x);
        EXPECT_EQ (stage.processSample (x), expected) << x;
    }
}

TEST (OpAmpStage, AntialiasingAveragesTheDeviationOverEachMove)
{
    auto stage = preparedStage (linearTable());

    // The first sample moves from the prepared 0 V.
    const double volts[] = { 3.0, -2.0, 10.0, 9.0, -23.0, -22.5, 0.0 };
    double previous = 0.0;

    for (const double v : volts)
    {
        // E.g. the first move, 0 to 3 V, gives 3 + (-0.25) * 1.5 = 2.625 V.
        EXPECT_NEAR (stage.processCore (v), v + linearGain * 0.5 * (previous + v), 1e-5) << v;
        previous = v;
    }
}

TEST (OpAmpStage, MovesUpTo1e4VoltsUseTheMidpointOfTheTable)
{
    // A step in the deviation between the two entries around 0 V: the
    // midpoint reads the interpolated table, the antiderivative the bin mean.
    std::vector<double> values (transfer::tableSize, 0.0);
    std::fill (values.begin() + 4096, values.end(), 1.0);
    const auto table = OpAmpTable::fromDeviation (values);

    auto atThreshold = preparedStage (table);
    // A move of exactly 1e-4 V reads the interpolated table at its midpoint, 0.5e-4 V, which lies
    // above 0.505.
    EXPECT_NEAR (atThreshold.processCore (1e-4) - 1e-4, table.lookup (0.5e-4, table.table), 1e-12);
    EXPECT_GT (table.lookup (0.5e-4, table.table), 0.505);

    auto aboveThreshold = preparedStage (table);
    // A 2e-4 V move takes the antiderivative path, which averages the step over its bin to 0.5.
    EXPECT_NEAR (aboveThreshold.processCore (2e-4) - 2e-4, 0.5, 1e-6);
}

TEST (OpAmpStage, SlewLimitSpreadsLargeJumpsAtHighRates)
{
    const auto& zero = zeroTable();
    const double rate = 1.0e6; // 13 V per sample
    auto stage = preparedStage (zero, false, rate);

    // With zero deviation the output is the limited state: 0 to 13, then 7 more to 20, then -13 to
    // 7 and -13 again to -6.
    EXPECT_NEAR (stage.processCore (20.0), 13.0, 1e-5);
    EXPECT_NEAR (stage.processCore (20.0), 20.0, 1e-5);
    EXPECT_NEAR (stage.processCore (-20.0), 7.0, 1e-5);
    EXPECT_NEAR (stage.processCore (-20.0), -6.0, 1e-5);

    // At 48 kHz the limit, 270.8 V per sample, spans the whole clamp range.
    auto normalRate = preparedStage (zero);
    EXPECT_NEAR (normalRate.processCore (20.0), 20.0, 1e-5);
    EXPECT_NEAR (normalRate.processCore (-20.0), -20.0, 1e-5);
}

TEST (OpAmpStage, DcBlockerRemovesAConstantWithANineHertzCorner)
{
    const auto& table = softClipTable();
    auto stage = preparedStage (table, true);

    const float first = stage.processSample (0.5f);
    EXPECT_GT (first, 0.4f);

    // One time constant of the 9 Hz high-pass, then one second.
    const int tau = static_cast<int> (fs / (2.0 * 3.141592653589793 * 9.0));
    float y = first;
    for (int i = 1; i < tau; ++i)
        y = stage.processSample (0.5f);
    EXPECT_NEAR (y / first, std::exp (-1.0), 0.02);

    // The float low-pass stalls a few 1e-5 short of the input level.
    for (int i = tau; i < static_cast<int> (fs); ++i)
        y = stage.processSample (0.5f);
    EXPECT_LT (std::abs (y), 1e-4f);
}

TEST (OpAmpStage, PrepareResetsTheState)
{
    const auto& table = softClipTable();
    auto used = preparedStage (table, true);
    for (int i = 0; i < 1000; ++i)
        used.processSample (std::sin (0.01f * static_cast<float> (i)) * 3.0f);
    // Re-preparing must wipe the slew, antialiasing and blocker state, so the used stage tracks a
    // fresh one exactly.
    used.prepare (fs, true, table);

    auto fresh = preparedStage (table, true);
    for (int i = 0; i < 100; ++i)
    {
        const float x = 0.7f * std::cos (0.05f * static_cast<float> (i));
        ASSERT_EQ (used.processSample (x), fresh.processSample (x)) << i;
    }
}

TEST (OpAmpStage, TinyOutputsAreFlushedToZero)
{
    auto stage = preparedStage (zeroTable());
    // With a zero table the output follows the input: near 1e-27 it is flushed to exactly 0, while
    // near 1e-20 it survives.
    EXPECT_EQ (stage.processSample (1e-27f), 0.0f);
    EXPECT_EQ (stage.processSample (0.0f), 0.0f);
    EXPECT_NE (stage.processSample (1e-20f), 0.0f);
}

TEST (OpAmpStage, NanInputGivesSilenceAndLeavesTheStateUntouched)
{
    const auto& table = softClipTable();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto hit = preparedStage (table);
    auto clean = preparedStage (table);

    EXPECT_EQ (hit.processSample (0.8f), clean.processSample (0.8f));
    // processSample turns NaN into 0 while processCore returns NaN; neither changes the state, so
    // the loop that follows still matches the clean stage.
    EXPECT_EQ (hit.processSample (nan), 0.0f);
    EXPECT_TRUE (std::isnan (hit.processCore (std::numeric_limits<double>::quiet_NaN())));

    for (int i = 0; i < 20; ++i)
    {
        const float x = -2.0f + 0.3f * static_cast<float> (i);
        ASSERT_EQ (hit.processSample (x), clean.processSample (x)) << i;
    }
}

TEST (OpAmpStage, NonFiniteInputsNeverLeaveTheOutputNonFinite)
{
    const auto& table = softClipTable();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    for (const bool dcBlock : { false, true })
    {
        auto stage = preparedStage (table, dcBlock);
        for (const float x : { inf, -inf, nan, -inf })
            ASSERT_TRUE (std::isfinite (stage.processSample (x))) << x;

        // Each infinite input moved the state by one slew step (270.8 V):
        // +270.8, 0, held by the NaN, -270.8, clamped to -24 V.
        EXPECT_NEAR (stage.processCore (-24.0), -24.0 + table.table.front(), 1e-9);

        // Finite input brings the stage back: without the blocker at once.
        float y = 0.0f;
        for (int i = 0; i < static_cast<int> (fs); ++i)
            y = stage.processSample (0.25f);

        // Reference: a fresh stage after one settling sample, as in the first test.
        auto fresh = preparedStage (table);
        fresh.processSample (0.25f);
        const float settled = fresh.processSample (0.25f);
        if (dcBlock)
            EXPECT_LT (std::abs (y), 1e-4f);
        else
            EXPECT_EQ (y, settled);
    }
}

TEST (OpAmpStage, BlocksGiveTheSameBitsAsSampleBySample)
{
    // Moves long and short, jumps beyond the slew limit at a high rate,
    // clipping, NaN and infinities, in blocks of odd and even lengths.
    std::vector<float> input (700);
    // The product of two sines gives slow and fast moves up to 9 units, about 31 V, so the clamp
    // engages.
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = 9.0f * std::sin (0.013f * static_cast<float> (i)) * std::sin (0.0021f * static_cast<float> (i));
    input[100] = std::numeric_limits<float>::quiet_NaN();
    input[101] = std::numeric_limits<float>::quiet_NaN();
    input[250] = std::numeric_limits<float>::infinity();
    input[251] = -std::numeric_limits<float>::infinity();
    std::fill (input.begin() + 400, input.begin() + 460, 0.3f);

    // Cycling these lengths puts block edges at varied offsets; processBlock works in place on
    // output.
    const int blockLengths[] = { 1, 2, 3, 64, 5, 97 };
    for (const bool dcBlock : { false, true })
    {
        for (const double rate : { fs, 2.0e6 })
        {
            // At 2 MHz the slew limit is 6.5 V per sample, so large jumps span several samples.
            auto single = preparedStage (softClipTable(), dcBlock, rate);
            auto blocked = preparedStage (softClipTable(), dcBlock, rate);
            std::vector<float> output = input;

            for (std::size_t start = 0, b = 0; start < input.size(); ++b)
            {
                const auto n = std::min (static_cast<std::size_t> (blockLengths[b % std::size (blockLengths)]), input.size() - start);
                blocked.processBlock (output.data() + start, static_cast<int> (n));
                start += n;
            }

            for (std::size_t i = 0; i < input.size(); ++i)
            {
                const float expected = single.processSample (input[i]);
                // memcmp compares bits, so -0.0 against 0.0 would fail where == would pass.
                ASSERT_EQ (std::memcmp (&output[i], &expected, sizeof expected), 0)
                    << "sample " << i << ", DC blocker " << dcBlock << ", rate " << rate;
            }
        }
    }
}
