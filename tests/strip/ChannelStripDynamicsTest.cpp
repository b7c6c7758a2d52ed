#include "strip/Dynamics.h"
#include "tests/strip/StripTestSupport.h"

#include <gtest/gtest.h>

using namespace dynamics;
using namespace striptest;

// The dynamics inside the channel strip. Steady levels are applied as DC on
// the line input (0 dB gain, filters out), so the detector reads exactly the
// input level.

namespace
{
ParameterSnapshot compressorSettings (float thresholdControl, float ratio)
{
    ParameterSnapshot s;
    s.compOn = true;
    s.compThr = thresholdControl;
    s.compRatio = ratio;
    s.compAuto = false;
    return s;
}

ParameterSnapshot gateSettings (GateMode mode, float thresholdControl, float hysteresis)
{
    ParameterSnapshot s;
    s.gateMode = mode;
    s.gateThr = thresholdControl;
    s.gateHyst = hysteresis;
    return s;
}
} // namespace

TEST (StripCompressor, SettlesOnItsStaticCurve)
{
    struct Case
    {
        float thresholdControl;
        bool pull;
        float ratio;
        float levelDb;
        float expectedDb;
    };
    const Case cases[] = {
        { 10.0f, false, 4.0f, -10.0f, -0.5625f }, // threshold -10 dB
        { 10.0f, false, 4.0f, -13.0f, 0.0f },
        { 10.0f, false, 4.0f, -7.0f, -2.25f },
        { 10.0f, false, 4.0f, 0.0f, -7.5f },
        { 10.0f, true, 4.0f, -20.0f, -7.5f }, // pulled: threshold -30 dB
        { 0.0f, false, 19.4f, -10.0f, -9.4845f },
        { 0.0f, false, 19.5f, -10.0f, -9.99f }, // 19.5 and above act as 1000:1
        { 0.0f, false, 20.0f, -10.0f, -9.99f },
        { 0.0f, false, 0.5f, -10.0f, 0.0f }, // below 1:1 acts as 1:1
    };
    for (const auto& c : cases)
    {
        ParameterSnapshot s = compressorSettings (c.thresholdControl, c.ratio);
        s.compThrPull = c.pull;
        auto strip = makeStrip (s);
        run (*strip, samples (500), constant (dbToGain (c.levelDb)));
        EXPECT_NEAR (strip->compReductionDb(), c.expectedDb, 0.01f)
            << "threshold control " << c.thresholdControl << (c.pull ? " pulled" : "") << ", " << c.ratio
            << ":1, level " << c.levelDb << " dB";
    }
}

TEST (StripCompressor, ReleasesWithTheSetOrAutomaticTime)
{
    // Threshold -20 dB at 1000:1: the reduction above the knee gives the
    // detector level, so one sample after the level drops to -30 dB the
    // detector's step reveals its time constant.
    struct Case
    {
        float releaseControl;
        float overDb;
        float expectedMs;
    };
    const Case cases[] = {
        { 300.0f, 9.0f, 300.0f },
        { 2899.0f, 9.0f, 2899.0f },
        { 2900.0f, 6.0f, autoReleaseMs (-6.0f * 0.999f) }, // automatic: about 400 ms
        { 3300.0f, 9.0f, autoReleaseMs (-9.0f * 0.999f) }, // about 1400 ms
        { 3300.0f, 13.0f, 2400.0f },
    };
    for (const auto& c : cases)
    {
        ParameterSnapshot s = compressorSettings (0.0f, 20.0f);
        s.compRel = c.releaseControl;
        auto strip = makeStrip (s);
        run (*strip, samples (300), constant (dbToGain (-20.0f + c.overDb)));
        const auto level = [&]
        { return -20.0f + strip->compReductionDb() / -0.999f; };
        const float before = level();
        strip->processSample (dbToGain (-30.0f), 0.0f);
        const double k = (level() - before) / (-30.0 - before);
        const double measuredMs = -1.0 / (48.0 * std::log (1.0 - k));
        EXPECT_NEAR (measuredMs, c.expectedMs, 0.01 * c.expectedMs) << "release control " << c.releaseControl
                                                                    << ", " << c.overDb << " dB over";
    }
}

TEST (StripCompressor, SwitchingOffHidesTheReductionAndFreezesTheDetector)
{
    auto strip = makeStrip (compressorSettings (0.0f, 4.0f));
    run (*strip, samples (200), constant (dbToGain (-5.0f)));
    const float reduction = strip->compReductionDb();
    ASSERT_LT (reduction, -10.0f);

    ParameterSnapshot off = compressorSettings (0.0f, 4.0f);
    off.compOn = false;
    strip->setParameters (off);
    run (*strip, samples (200), constant (0.0f));
    EXPECT_EQ (strip->compReductionDb(), 0.0f);

    strip->setParameters (compressorSettings (0.0f, 4.0f));
    strip->processSample (dbToGain (-5.0f), 0.0f);
    EXPECT_NEAR (strip->compReductionDb(), reduction, 0.01f);
}

TEST (StripGate, OpensAndClosesAtItsHysteresisThresholds)
{
    // A slow ramp up and down (2 dB/s): the gate's gain starts to rise where
    // it opens and to fall where it closes.
    struct Case
    {
        float thresholdControl;
        float hysteresis;
        bool pull;
        float openDb;
        float closeDb;
    };
    const Case cases[] = {
        { -10.0f, 2.0f, false, -30.0f, -32.0f },
        { -10.0f, 0.0f, false, -30.0f, -31.0f }, // at least 1 dB of hysteresis
        { 0.0f, 10.0f, false, -20.0f, -30.0f },
        { 15.0f, 2.0f, true, -35.0f, -37.0f },  // pulled: 30 dB lower
        { 5.0f, -3.0f, false, -15.0f, -16.0f }, // negative hysteresis counts as 0
    };
    for (const auto& c : cases)
    {
        ParameterSnapshot s = gateSettings (GateMode::gate, c.thresholdControl, c.hysteresis);
        s.gateThrPull = c.pull;
        s.gateRel = 30.0f;
        auto strip = makeStrip (s);

        const float bottom = c.closeDb - 5.0f, top = c.openDb + 5.0f;
        const std::size_t rampLength = samples ((top - bottom) / 2.0f * 1000.0f);
        float openedAt = 0.0f, closedAt = 0.0f;
        float previous = strip->gateReductionDb();
        for (std::size_t i = 0; i < 2 * rampLength; ++i)
        {
            const float t = static_cast<float> (i) / static_cast<float> (rampLength);
            const float levelDb = i < rampLength ? bottom + (top - bottom) * t : top - (top - bottom) * (t - 1.0f);
            strip->processSample (dbToGain (levelDb), 0.0f);
            const float reduction = strip->gateReductionDb();
            if (openedAt == 0.0f && i > samples (100) && reduction > previous)
                openedAt = levelDb;
            if (openedAt != 0.0f && closedAt == 0.0f && i > rampLength && reduction < previous)
                closedAt = levelDb;
            previous = reduction;
        }
        // The 32 ms detector release lags a falling ramp by about 0.06 dB.
        EXPECT_NEAR (openedAt, c.openDb, 0.05f) << "threshold control " << c.thresholdControl;
        EXPECT_NEAR (closedAt, c.closeDb, 0.1f) << "threshold control " << c.thresholdControl;
    }
}

TEST (StripGate, SettlesOnTheTargetOfItsModeAndState)
{
    // Threshold -30 dB, close threshold -32 dB, range 40 dB; the gate starts
    // closed and the level arrives from silence. Within the tolerance: a
    // single-precision state moving by 1/(300 ms * 48 kHz) of its distance per
    // sample comes to rest 0.03 dB short of a -40 dB target, and the line
    // stage reads a -42 dB level 0.07 dB low.
    struct Case
    {
        GateMode mode;
        bool invert;
        float levelDb;
        float expectedDb;
    };
    const Case cases[] = {
        { GateMode::expander, false, -42.0f, -10.0f }, // 10 dB below the close threshold: 1 dB per dB
        { GateMode::expander, false, -82.0f, -40.0f }, // limited to the range
        { GateMode::expander, false, -31.0f, 0.0f },   // closed, inside the hysteresis band
        { GateMode::expander, false, -20.0f, 0.0f },   // open
        { GateMode::gate, false, -42.0f, -40.0f },
        { GateMode::gate, false, -31.0f, -40.0f },
        { GateMode::gate, false, -20.0f, 0.0f },
        { GateMode::gate, true, -20.0f, -40.0f }, // ducking while the signal is above the threshold
        { GateMode::gate, true, -42.0f, 0.0f },   // and passing while it is below
        { GateMode::expander, true, -20.0f, -40.0f },
    };
    for (const auto& c : cases)
    {
        ParameterSnapshot s = gateSettings (c.mode, -10.0f, 2.0f);
        s.gateInv = c.invert;
        auto strip = makeStrip (s);
        run (*strip, samples (4000), constant (dbToGain (c.levelDb)));
        EXPECT_NEAR (strip->gateReductionDb(), c.expectedDb, 0.1f)
            << "mode " << static_cast<int> (c.mode) << (c.invert ? " inverted" : "") << " at " << c.levelDb << " dB";
    }
}

TEST (StripDynamics, TheKeyInputDrivesTheDetector)
{
    // A loud programme with the detector switched to the key input.
    struct Case
    {
        float keyDb;
        bool invert;
        float expectedCompDb;
        float expectedGateDb;
    };
    const Case cases[] = {
        { -200.0f, false, 0.0f, -40.0f }, // silent key: no compression, the gate closes fully
        { -200.0f, true, 0.0f, 0.0f },    // and a ducker passes
        { -5.0f, false, -11.25f, 0.0f },  // loud key: 15 dB over a -20 dB threshold at 4:1
        { -5.0f, true, -11.25f, -40.0f },
    };
    for (const auto& c : cases)
    {
        ParameterSnapshot s = compressorSettings (0.0f, 4.0f);
        s.gateMode = GateMode::expander;
        s.gateInv = c.invert;
        s.gateKey = true;
        auto strip = makeStrip (s);
        const float key = c.keyDb > -150.0f ? dbToGain (c.keyDb) : 0.0f;
        run (*strip, samples (4000), sine (1000.0, 0.9), constant (key));
        EXPECT_NEAR (strip->compReductionDb(), c.expectedCompDb, 0.01f) << "key " << c.keyDb << " dB";
        EXPECT_NEAR (strip->gateReductionDb(), c.expectedGateDb, 0.04f) << "key " << c.keyDb << " dB";
    }
}

TEST (StripDynamics, MakeupGainRestoresTheReduction)
{
    // A steady 11.25 dB reduction from a keyed detector on a quiet sine.
    struct Case
    {
        bool automatic;
        float makeupDb;
        double expectedGainDb;
    };
    const Case cases[] = {
        { true, 0.0f, 0.0 },
        { true, 6.0f, 6.0 },
        { false, 6.0f, -11.25 + 6.0 },
        { false, 0.0f, -11.25 },
    };
    ParameterSnapshot plain;
    auto reference = makeStrip (plain);
    const auto referenceOut = run (*reference, samples (1000), sine (1000.0, 0.05));
    const double referenceAmplitude = sineAmplitude (referenceOut, 1000.0, rate, samples (900), 50);
    for (const auto& c : cases)
    {
        ParameterSnapshot s = compressorSettings (0.0f, 4.0f);
        s.gateKey = true;
        s.compAuto = c.automatic;
        s.compMkp = c.makeupDb;
        auto strip = makeStrip (s);
        const auto out = run (*strip, samples (1000), sine (1000.0, 0.05), constant (dbToGain (-5.0f)));
        const double gainDb = toDb (sineAmplitude (out, 1000.0, rate, samples (900), 50) / referenceAmplitude);
        // The VCA's colour at 11 dB of reduction costs a further 0.06 dB.
        EXPECT_NEAR (gainDb, c.expectedGainDb, 0.1) << (c.automatic ? "automatic" : "manual") << " make-up "
                                                    << c.makeupDb << " dB";
    }
}

TEST (StripDynamics, AutomaticMakeupFollowsWithItsTimeConstant)
{
    // A settled 11.25 dB reduction; then automatic make-up is switched on and
    // closes 1 - 1/e of the gap in 1 / 6e-4 samples.
    ParameterSnapshot s = compressorSettings (0.0f, 4.0f);
    s.gateKey = true;
    auto strip = makeStrip (s);
    auto withoutMakeup = makeStrip (s);
    const auto key = constant (dbToGain (-5.0f));
    run (*strip, samples (1000), sine (1000.0, 0.05), key);
    run (*withoutMakeup, samples (1000), sine (1000.0, 0.05), key);

    s.compAuto = true;
    strip->setParameters (s);
    const std::size_t oneTimeConstant = 1667;
    const auto out = run (*strip, oneTimeConstant + 100, sine (1000.0, 0.05), key);
    const auto bare = run (*withoutMakeup, oneTimeConstant + 100, sine (1000.0, 0.05), key);
    // The cycle centred on one time constant, 45 samples later at the output.
    const std::size_t start = oneTimeConstant + 45 - 24;
    const double madeUp = toDb (sineAmplitude (out, 1000.0, rate, start, 1) / sineAmplitude (bare, 1000.0, rate, start, 1));
    EXPECT_NEAR (madeUp, 11.25 * (1.0 - std::exp (-1.0)), 0.1);
}

TEST (StripDynamics, LinkedStripsApplyTheLargerReductionOfThePair)
{
    // Each strip's detector listens to its own key: the left key is loud
    // (compressor 11.25 dB, gate open), the right key silent (no compression,
    // gate closed by its 20 dB range). The programme is the same quiet sine.
    ParameterSnapshot s = compressorSettings (0.0f, 4.0f);
    s.gateKey = true;
    s.gateMode = GateMode::gate;
    s.gateRange = 20.0f;
    s.gateRel = 30.0f;

    ParameterSnapshot plain;
    auto reference = makeStrip (plain);
    const auto referenceOut = run (*reference, samples (1500), sine (1000.0, 0.05));
    const double referenceAmplitude = sineAmplitude (referenceOut, 1000.0, rate, samples (1400), 50);

    for (const LinkMode linkMode : { LinkMode::dual, LinkMode::stereo })
    {
        s.linkMode = linkMode;
        ChannelStrip left, right;
        for (ChannelStrip* strip : { &left, &right })
        {
            strip->prepare (rate);
            strip->setParameters (s);
        }
        left.partner = &right;
        right.partner = &left;

        std::vector<float> leftOut (samples (1500)), rightOut (samples (1500));
        for (std::size_t i = 0; i < leftOut.size(); ++i)
        {
            const float x = sineSample (1000.0, rate, static_cast<long> (i), 0.05);
            leftOut[i] = left.processSample (x, dbToGain (-5.0f));
            rightOut[i] = right.processSample (x, 0.0f);
        }
        const double leftDb = toDb (sineAmplitude (leftOut, 1000.0, rate, samples (1400), 50) / referenceAmplitude);
        const double rightDb = toDb (sineAmplitude (rightOut, 1000.0, rate, samples (1400), 50) / referenceAmplitude);

        // Each strip still reports its own reductions.
        EXPECT_NEAR (left.compReductionDb(), -11.25f, 0.01f);
        EXPECT_NEAR (right.gateReductionDb(), -20.0f, 0.01f);
        // Beyond the nominal reduction the VCA's colour costs 0.06 dB at
        // 11 dB, 0.35 dB at 20 dB and about 1 dB at 24 dB and more.
        if (linkMode == LinkMode::stereo)
        {
            EXPECT_NEAR (leftDb, rightDb, 0.01);
            EXPECT_NEAR (leftDb, -31.25 - 1.0, 0.3);
        }
        else
        {
            EXPECT_NEAR (leftDb, -11.25 - 0.06, 0.05);
            EXPECT_NEAR (rightDb, -20.0 - 0.35, 0.1);
        }
    }
}
