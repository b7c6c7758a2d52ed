#include "strip/SupplyModel.h"
#include "strip/SupplyWaveforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
std::vector<SupplyModel::Reading> run (SupplyModel& model, int samples, float level)
{
    std::vector<SupplyModel::Reading> out;
    out.reserve (static_cast<std::size_t> (samples));
    for (int i = 0; i < samples; ++i)
        out.push_back (model.process (level));
    return out;
}

bool sameReadings (const std::vector<SupplyModel::Reading>& a, const std::vector<SupplyModel::Reading>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].hum != b[i].hum || a[i].gain != b[i].gain)
            return false;
    return true;
}
} // namespace

TEST (SupplyWaveforms, StayWithinSinglePrecisionOfTheExactWaveforms)
{
    // Formed from float sines, against the waveforms evaluated in double at
    // the same float angles, over a whole period. The hum is within 2 ulp of
    // 1 (a direct evaluation of its three sines is not closer: rounding 3t and
    // 5t to float costs as much). It reaches the output scaled by at most
    // 8e-6, an error of 1e-12, where any signal present (above 1e-4) has a
    // resolution of 7e-12 or coarser. The ripple is within 2e-7 and reaches
    // the 18.5 V rail scaled by 1/1850, 1e-10 V against the rail's resolution
    // of 1.9e-6 V.
    double humError = 0.0, rippleError = 0.0;
    for (int i = 0; i <= 1000000; ++i)
    {
        const float theta = static_cast<float> (6.283185307179586 * i / 1000000.0);
        const double t = theta;
        const double hum = std::sin (t) + 0.03 * std::sin (3.0 * t) + 0.01 * std::sin (5.0 * t);
        humError = std::max (humError, std::fabs (supplywave::hum (static_cast<float> (std::sin (t))) - hum));

        const float phase = static_cast<float> (i / 1000000.0);
        const double a = supplywave::rippleFundamentalAngle (phase);
        const double b = supplywave::rippleHarmonicAngle (phase);
        const double ripple = std::fabs (std::sin (a)) * 1.4 - 0.6 + 0.3 * std::sin (b);
        const float fromSines = supplywave::ripple (static_cast<float> (std::sin (a)), static_cast<float> (std::sin (b)));
        rippleError = std::max (rippleError, std::fabs (fromSines - ripple));
    }
    EXPECT_LT (humError, 1.2e-7);
    EXPECT_LT (rippleError, 2e-7);
}

TEST (BoundedWalk, FoldsAnOvershootBackByHalf)
{
    struct Case
    {
        float start;
        float expected;
    };
    const Case cases[] = {
        { 1.5f, 0.75f },   // 0.5 above the upper limit lands 0.25 below it
        { -1.5f, -0.75f }, // the same at the lower limit
        { 0.3f, 0.3f },    // inside: unchanged
        { 1.0f, 1.0f },    // on the limit: unchanged
    };
    for (const auto& c : cases)
    {
        BoundedWalk walk;
        walk.reset (5, 0.0f, -1.0f, 1.0f); // zero step isolates the folding
        walk.value = c.start;
        EXPECT_FLOAT_EQ (walk.next(), c.expected) << "start " << c.start;
    }
}

TEST (BoundedWalk, StaysInsideItsLimitsWhileFoldingOften)
{
    // Steps as wide as the whole range, so nearly every other step folds.
    BoundedWalk walk;
    walk.reset (9, 0.2f, -0.1f, 0.1f);
    for (int i = 0; i < 100000; ++i)
    {
        const float v = walk.next();
        ASSERT_GE (v, -0.1f);
        ASSERT_LE (v, 0.1f);
    }
}

TEST (AveragedNoise, IsBoundedCentredAndSlowlyVarying)
{
    AveragedNoise noise;
    noise.engine.seed (3);
    const int n = 200000;
    double sum = 0.0, sumSq = 0.0, lagProduct = 0.0;
    float previous = noise.next();
    for (int i = 0; i < n; ++i)
    {
        const float v = noise.next();
        ASSERT_GE (v, -1.0f);
        ASSERT_LT (v, 1.0f);
        ASSERT_NE (v, previous) << "row 0 is redrawn on every call";
        sum += v;
        sumSq += double (v) * v;
        lagProduct += double (v) * previous;
        previous = v;
    }
    const double mean = sum / n;
    const double variance = sumSq / n - mean * mean;
    EXPECT_NEAR (mean, 0.0, 0.01);
    // Rows refreshed less often keep most of the mean from one draw to the
    // next: white noise would give a lag-1 correlation near 0.
    EXPECT_GT ((lagProduct / n - mean * mean) / variance, 0.6);
}

TEST (SupplyModel, IdenticallyPreparedModelsRunInLockstep)
{
    SupplyModel a, b;
    a.prepare (48000.0);
    b.prepare (48000.0);
    EXPECT_TRUE (sameReadings (run (a, 96000, 0.3f), run (b, 96000, 0.3f)));
}

TEST (SupplyModel, RepreparationRestartsTheGeneratorsButKeepsTheWalks)
{
    SupplyModel fresh, reused;
    fresh.prepare (48000.0);
    reused.prepare (48000.0);
    run (reused, 48000, 0.2f);
    const float driftBefore = reused.driftWalk.value;
    const float mainsBefore = reused.mainsWalk.value;
    ASSERT_NE (driftBefore, 0.0f);

    reused.prepare (48000.0);
    EXPECT_EQ (reused.driftWalk.value, driftBefore);
    EXPECT_EQ (reused.mainsWalk.value, mainsBefore);
    EXPECT_EQ (reused.mainsPhase, 0.0);
    EXPECT_EQ (reused.tickCounter, 0u);

    // The first tick after the re-preparation takes the same random step as
    // the first tick of a fresh model (both engines restart from seed 1).
    run (fresh, 48, 0.2f);
    run (reused, 48, 0.2f);
    EXPECT_NEAR (reused.driftWalk.value - driftBefore, fresh.driftWalk.value, 1e-8f);
}

TEST (SupplyModel, SlowProcessesTickOncePerMillisecond)
{
    struct Case
    {
        double rate;
        int samplesPerTick;
    };
    const Case cases[] = { { 48000.0, 48 }, { 44100.0, 44 }, { 96000.0, 96 }, { 800.0, 1 } };
    for (const auto& c : cases)
    {
        SupplyModel model;
        model.prepare (c.rate);
        int changes = 0;
        float last = model.driftWalk.value;
        const int ticks = 200;
        for (int i = 0; i < ticks * c.samplesPerTick; ++i)
        {
            model.process (0.0f);
            if (model.driftWalk.value != last)
            {
                ++changes;
                EXPECT_EQ ((i + 1) % c.samplesPerTick, 0) << "rate " << c.rate << " sample " << i;
            }
            last = model.driftWalk.value;
        }
        EXPECT_EQ (changes, ticks) << "rate " << c.rate;
    }
}

TEST (SupplyModel, BlocksGiveTheReadingsOfSampleBySample)
{
    // Blocks of every length the strip uses straddle the ticks at different
    // points; a rate below 1 kHz ticks at every sample.
    std::vector<float> signal (4800);
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = 0.8f * std::sin (0.01f * static_cast<float> (i));

    for (const double rate : { 48000.0, 44100.0, 800.0 })
        for (const int blockLength : { 1, 5, 17, SupplyModel::maxBlock })
        {
            SupplyModel single, blocks;
            single.prepare (rate);
            blocks.prepare (rate);

            std::vector<SupplyModel::Reading> expected, got (signal.size());
            for (const float y : signal)
                expected.push_back (single.process (y));
            for (std::size_t start = 0; start < signal.size(); start += static_cast<std::size_t> (blockLength))
            {
                const int n = std::min (blockLength, static_cast<int> (signal.size() - start));
                blocks.processBlock (signal.data() + start, got.data() + start, n);
            }
            EXPECT_TRUE (sameReadings (expected, got)) << "rate " << rate << ", blocks of " << blockLength;
            EXPECT_EQ (blocks.tickCounter, single.tickCounter);
        }
}

TEST (SupplyModel, StaysWithinItsLimitsOverAMinute)
{
    SupplyModel model;
    model.prepare (48000.0);
    float previousMains = model.mainsWalk.value;
    for (int i = 0; i < 60 * 48000; ++i)
    {
        const auto reading = model.process ((i % 480) < 240 ? 0.9f : -0.9f);
        ASSERT_TRUE (std::isfinite (reading.hum));
        ASSERT_LE (std::fabs (reading.hum), 1.05f);
        ASSERT_NEAR (reading.gain, 1.0f, 1e-3f);
        ASSERT_LE (std::fabs (model.driftWalk.value), 0.05f);
        ASSERT_LE (std::fabs (model.mainsWalk.value), 0.004f); // mains within 49.8 .. 50.2 Hz
        ASSERT_LE (std::fabs (model.mainsWalk.value - previousMains), 5e-5f);
        previousMains = model.mainsWalk.value;
    }
}

TEST (SupplyModel, HumFollowsTheMainsFrequency)
{
    SupplyModel model;
    model.prepare (48000.0);
    int upwardCrossings = 0;
    float previous = model.process (0.0f).hum;
    for (int i = 0; i < 48000; ++i)
    {
        const float hum = model.process (0.0f).hum;
        if (previous < 0.0f && hum >= 0.0f)
            ++upwardCrossings;
        previous = hum;
    }
    EXPECT_NEAR (upwardCrossings, 50, 1);
}

TEST (SupplyModel, LoadSagsTheRailAndLowersTheGain)
{
    // Same seeds, so everything but the load is identical: a full-scale
    // signal adds 0.5 * 0.001 V of load, i.e. a gain change of
    // -0.4 * 0.0005 / 18.5.
    SupplyModel quiet, loud;
    quiet.prepare (48000.0);
    loud.prepare (48000.0);
    for (int i = 0; i < 4800; ++i)
    {
        const float difference = loud.process (1.0f).gain - quiet.process (0.0f).gain;
        ASSERT_NEAR (difference, -0.4f * 0.0005f / 18.5f, 2.5e-7f) << "sample " << i;
    }
}

TEST (SupplyModel, ADipLowersTheSupplyAndRecoversWithItsTimeConstant)
{
    SupplyModel dipped, steady;
    for (SupplyModel* model : { &dipped, &steady })
    {
        model->prepare (48000.0);
        model->eventRate = 0.0f; // no random dips
    }
    dipped.eventLevel = -5e-5f;
    run (dipped, 700 * 48, 0.0f); // 0.7 s = one time constant
    run (steady, 700 * 48, 0.0f);
    const float expected = -5e-5f * std::exp (-1.0f);
    EXPECT_NEAR (dipped.eventLevel, expected, 1e-8f);
    EXPECT_NEAR (dipped.commonDrift - steady.commonDrift, expected, 2e-7f);
}

TEST (SupplyRail, RippleReachesTheRailAtTwiceItsPhaseRateAndItsScale)
{
    // The rectified waveform repeats twice in each cycle of its 100 Hz phase,
    // so the rail carries it at 200 Hz: every 240 samples at 48 kHz. On the
    // rail it is the waveform less its mean, at 1/1850 V per unit; the 50 Hz
    // high-pass takes a few per cent off its size. No load, hum or drift.
    SupplyRail rail;
    rail.prepare (48000.0);
    std::vector<float> waveform, onRail;
    while (onRail.size() < 48000)
    {
        float ripple[SupplyModel::maxBlock];
        rail.rippleAhead (ripple, SupplyModel::maxBlock);
        for (const float r : ripple)
        {
            rail.process (0.0f, 0.0f, r);
            waveform.push_back (r);
            onRail.push_back (rail.volts - rail.nominalVolts);
        }
    }

    const std::size_t settled = 24000; // half a second
    const auto acRms = [settled] (const std::vector<float>& x)
    {
        double sum = 0.0, squares = 0.0;
        for (std::size_t i = settled; i < x.size(); ++i)
        {
            sum += x[i];
            squares += double (x[i]) * x[i];
        }
        const auto n = double (x.size() - settled);
        return std::sqrt (squares / n - (sum / n) * (sum / n));
    };
    EXPECT_NEAR (acRms (onRail) / (acRms (waveform) / 1850.0), 0.97, 0.03);

    const auto largestChangeOver = [&] (std::size_t lag)
    {
        float largest = 0.0f;
        for (std::size_t i = settled; i + lag < onRail.size(); ++i)
            largest = std::max (largest, std::fabs (onRail[i + lag] - onRail[i]));
        return largest;
    };
    const float peakToPeak = *std::max_element (onRail.begin() + settled, onRail.end())
                             - *std::min_element (onRail.begin() + settled, onRail.end());
    EXPECT_LT (largestChangeOver (240), 0.02f * peakToPeak);
    EXPECT_GT (largestChangeOver (120), 0.5f * peakToPeak);
}
