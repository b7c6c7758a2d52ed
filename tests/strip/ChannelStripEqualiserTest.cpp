/*
 * Checks where in the strip the equaliser takes effect. Each placement (in or out, ahead of the
 * dynamics, in the detector path only) becomes a parameter snapshot and runs through a fresh
 * strip. The tests then check three things: that the delay is the same for every placement, that a
 * 1 kHz boost reaches the output only when the equaliser is in the programme path, and that a
 * detector-only boost deepens the compressor's reduction.
 */
#include "tests/strip/StripTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace striptest;

namespace
{
// Index of the sample of largest magnitude, the first one on ties; an empty signal gives 0.
std::size_t peakIndex (const std::vector<float>& signal)
{
    const auto it = std::max_element (signal.begin(), signal.end(),
                                      [] (float a, float b)
                                      { return std::fabs (a) < std::fabs (b); });
    return static_cast<std::size_t> (it - signal.begin());
}

// Where the equaliser sits: in or out, before the dynamics, in the detector path only.
struct EqPlacement
{
    bool eqOn;
    bool preDyn;
    bool sidechain;

    ParameterSnapshot snapshot() const
    {
        ParameterSnapshot s;
        s.eqOn = eqOn;
        s.eqPreDyn = preDyn;
        s.eqSidechain = sidechain;
        return s;
    }

    std::string name() const
    {
        // Used only in failure messages, e.g. { true, false, true } gives "eq in, sidechain".
        return std::string ("eq ") + (eqOn ? "in" : "out") + (preDyn ? ", pre-dynamics" : "") + (sidechain ? ", sidechain" : "");
    }
};
} // namespace

TEST (ChannelStrip, EveryEqualiserPlaceDelaysByTheSameLatency)
{
    const EqPlacement placements[] = {
        { true, false, false },
        { true, true, false },
        { true, false, true },
        { false, false, false },
        { false, true, false },
    };
    for (const auto& placement : placements)
    {
        ParameterSnapshot s = placement.snapshot();
        s.m1Gain = 6.0f;
        auto strip = makeStrip (s);
        const auto out = run (*strip, 200, [] (std::size_t i)
                              { return i == 0 ? 0.5f : 0.0f; });
        // An impulse at sample 0 must peak at sample 45 in all five placements, so moving the
        // equaliser in, out or between places never changes the delay.
        EXPECT_EQ (peakIndex (out), 45u) << placement.name();
    }
}

TEST (ChannelStrip, EqualiserActsWhereItIsPlaced)
{
    // LMF +12 dB at 1 kHz. In the detector path only, the programme passes
    // unequalised while the compressor hears the boost.
    struct Case
    {
        EqPlacement placement;
        double expectedDb;
    };
    const Case cases[] = {
        { { true, false, false }, 12.0 },
        { { true, true, false }, 12.0 },
        { { true, false, true }, 0.0 },
        { { false, false, false }, 0.0 },
        { { false, true, false }, 0.0 },
    };
    for (const auto& c : cases)
    {
        ParameterSnapshot s = c.placement.snapshot();
        s.m1Freq = 1000.0f;
        s.m1Gain = 12.0f;
        auto strip = makeStrip (s);
        const auto out = run (*strip, samples (100), sine (1000.0, 0.05));
        EXPECT_NEAR (levelDb (out, 0.05, samples (50)), c.expectedDb, 0.1) << c.placement.name();
    }
}

TEST (ChannelStrip, SidechainEqualiserChangesOnlyWhatTheDetectorHears)
{
    ParameterSnapshot s;
    s.compOn = true;
    s.compThr = 0.0f; // -20 dB
    s.compAuto = false;
    s.eqSidechain = true;
    s.m1Freq = 1000.0f;
    auto flat = makeStrip (s);
    // flat was built before the boost was set, so the two strips differ only in the 12 dB of LMF
    // gain.
    s.m1Gain = 12.0f;
    auto boosted = makeStrip (s);
    run (*flat, samples (500), sine (1000.0, 0.1));
    run (*boosted, samples (500), sine (1000.0, 0.1));
    // Reductions are negative dB: the boosted detector hears the tone 12 dB hotter, so its
    // reduction must lie more than 6 dB below the flat one's.
    EXPECT_LT (boosted->compReductionDb(), flat->compReductionDb() - 6.0f);
}
