#include "tests/strip/StripTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace striptest;

TEST (ChannelStrip, PadProtectsOnlyTheInputStage)
{
    // At 70 dB of microphone gain a 0.1 sine drives the preamplifier far
    // beyond its rails (it clips near 0.022); the 30 dB pad keeps it linear
    // and restores the level behind it. (At the 30 dB lower level the input
    // stages' own colour moves the level by about 0.1 dB.)
    struct Case
    {
        bool line;
        float gainDb;
        bool pad;
        double expectedDb;
    };
    const Case cases[] = {
        { false, 70.0f, true, 0.0 },
        { false, 20.0f, true, 0.0 },
        { false, 20.0f, false, 0.0 },
        { true, 0.0f, true, 0.0 },
        { true, 0.0f, false, 0.0 },
        { true, 6.0f, true, 6.0 },
    };
    for (const auto& c : cases)
    {
        ParameterSnapshot s = c.line ? ParameterSnapshot {} : micSettings (c.gainDb);
        if (c.line)
            s.lineGain = c.gainDb;
        s.inPad = c.pad;
        auto strip = makeStrip (s);
        const auto out = run (*strip, samples (300), sine (1000.0, 0.1));
        EXPECT_NEAR (levelDb (out, 0.1, samples (250)), c.expectedDb, 0.15)
            << (c.line ? "line " : "mic ") << c.gainDb << " dB" << (c.pad ? " with pad" : "");
    }

    auto clipped = makeStrip (micSettings (70.0f));
    const auto out = run (*clipped, samples (300), sine (1000.0, 0.1));
    EXPECT_LT (peak (out, samples (250), samples (300)), 0.03f);
}

TEST (ChannelStrip, PhaseInvertsTheSignal)
{
    // Once the stages' DC offset has left the output stage's blocker, the
    // inverted output mirrors the normal one, up to the stages' slightly
    // asymmetric colour near the zero crossings.
    for (const ParameterSnapshot& settings : { ParameterSnapshot {}, micSettings (20.0f) })
    {
        ParameterSnapshot inverted = settings;
        inverted.phase = true;
        auto normal = makeStrip (settings);
        auto flipped = makeStrip (inverted);
        const auto a = run (*normal, samples (150), sine (1000.0, 0.1));
        const auto b = run (*flipped, samples (150), sine (1000.0, 0.1));
        double ab = 0.0, aa = 0.0, bb = 0.0;
        for (std::size_t i = samples (100); i < a.size(); ++i)
        {
            ab += double (a[i]) * b[i];
            aa += double (a[i]) * a[i];
            bb += double (b[i]) * b[i];
        }
        EXPECT_LT (ab / std::sqrt (aa * bb), -0.99999) << (settings.line ? "line" : "mic");
        EXPECT_NEAR (toDb (std::sqrt (bb / aa)), 0.0, 0.01) << (settings.line ? "line" : "mic");
    }
}

TEST (ChannelStrip, SwitchingBetweenMicrophoneAndLineDoesNotGlide)
{
    // The microphone path restores its level after the preamplifier, the line
    // path applies its gain: +12 dB of line gain shows at once after the switch.
    ParameterSnapshot s = micSettings (40.0f);
    s.lineGain = 12.0f;
    auto strip = makeStrip (s);
    std::vector<float> out = run (*strip, samples (200), sine (1000.0, 0.1));
    s.line = true;
    strip->setParameters (s);
    const auto afterSwitch = run (*strip, samples (20), [] (std::size_t i)
                                  { return sineSample (1000.0, rate, static_cast<long> (i + samples (200)), 0.1); });
    out.insert (out.end(), afterSwitch.begin(), afterSwitch.end());

    EXPECT_NEAR (levelDb (out, 0.1, samples (150), 20), 0.0, 0.1);
    // The first whole cycle that entered after the switch, 45 samples later.
    EXPECT_NEAR (levelDb (out, 0.1, samples (200) + 45, 1), 12.0, 0.1);
}

TEST (ChannelStrip, GainChangesGlideWithATenMillisecondTimeConstant)
{
    struct Case
    {
        const char* name;
        float ParameterSnapshot::*field;
        std::size_t delay;
    };
    const Case cases[] = {
        { "line gain", &ParameterSnapshot::lineGain, 45 }, // ahead of the equaliser's latency
        { "fader gain", &ParameterSnapshot::fader, 0 },
        { "output trim", &ParameterSnapshot::outTrim, 0 },
    };
    for (const auto& c : cases)
    {
        ParameterSnapshot s;
        auto strip = makeStrip (s);
        const auto before = run (*strip, samples (100), sine (1000.0, 0.1));
        s.*c.field = 12.0f;
        strip->setParameters (s);
        const auto after = run (*strip, samples (60), sine (1000.0, 0.1)); // 100 ms is a whole number of cycles

        // Gain relative to the settled level, over the cycle centred on `ms`.
        const double unity = sineAmplitude (before, 1000.0, rate, samples (50), 20);
        const auto gainAt = [&] (double ms)
        {
            return sineAmplitude (after, 1000.0, rate, c.delay + samples (ms) - 24, 1) / unity;
        };
        const double target = dbToGain (12.0f);
        EXPECT_NEAR (gainAt (10.0), 1.0 + (target - 1.0) * (1.0 - std::exp (-1.0)), 0.03) << c.name;
        EXPECT_NEAR (gainAt (40.0), 1.0 + (target - 1.0) * (1.0 - std::exp (-4.0)), 0.03) << c.name;
    }
}
