/*
 * Checks the channel strip as a whole: the latency it reports, that processing allocates nothing,
 * that it is deterministic and that the block entry points reproduce per-sample processing bit for
 * bit. It also checks how the hum fades into the noise floor and that the strip recovers from
 * non-finite or huge input. Strips come either from makeStrip and run, or are prepared by hand,
 * given settings with setParameters and joined into a stereo pair by pointing each one's partner
 * at the other.
 */
#include "tests/support/AllocationCounter.h"
#include "tests/strip/StripTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

using namespace striptest;

TEST (ChannelStrip, ReportsTheEqualiserLatencyOncePrepared)
{
    ChannelStrip strip;
    // Unprepared, the strip reports no latency; prepared at 44.1 kHz it reports the equaliser's 45
    // samples.
    EXPECT_EQ (strip.latencySamples, 0);
    strip.prepare (44100.0);
    EXPECT_EQ (strip.latencySamples, 45);
}

TEST (ChannelStrip, BlocksAndSamplesAllocateNothing)
{
    ParameterSnapshot s;
    s.line = false;
    s.hpfOn = s.lpfOn = true;
    s.compOn = true;
    s.compRel = 3000.0f;
    s.gateMode = GateMode::gate;
    s.loGain = s.m1Gain = s.m2Gain = s.hiGain = 3.0f;
    s.linkMode = LinkMode::stereo;
    ChannelStrip left, right;
    for (ChannelStrip* strip : { &left, &right })
        strip->prepare (rate);
    // Each strip of a linked pair points at the other, so the stereo link has a partner on both
    // sides.
    left.partner = &right;
    right.partner = &left;

    // prepare has already run, so only setParameters and processSample fall inside the count.
    const auto before = allocationCount();
    float sink = 0.0f;
    for (long i = 0; i < 4096; ++i)
    {
        // Every 256 of the 4096 samples the settings are reapplied with the equaliser moved to the
        // other place, sixteen switches in all.
        if (i % 256 == 0)
        {
            s.eqPreDyn = ! s.eqPreDyn; // both equaliser places
            left.setParameters (s);
            right.setParameters (s);
        }
        const float x = sineSample (440.0, rate, i, 0.5);
        // The right channel gets the inverted sine; summing both outputs into sink keeps the
        // results used and lets the finiteness check cover them.
        sink += left.processSample (x, 0.0f) + right.processSample (-x, 0.0f);
    }
    EXPECT_EQ (allocationCount(), before);
    EXPECT_TRUE (std::isfinite (sink));
}

TEST (ChannelStrip, IdenticallyPreparedStripsProduceIdenticalOutput)
{
    ParameterSnapshot s;
    s.compOn = true;
    s.compThr = 0.0f;
    s.gateMode = GateMode::expander;
    s.hpfOn = true;
    auto a = makeStrip (s);
    auto b = makeStrip (s);
    const auto outA = run (*a, samples (500), sine (440.0, 0.3));
    const auto outB = run (*b, samples (500), sine (440.0, 0.3));
    // Vector equality compares every float with ==, so the two runs must agree sample for sample.
    EXPECT_EQ (outA, outB);
}

TEST (ChannelStrip, BlocksMatchTheStripsRunSampleBySampleBitForBit)
{
    struct Case
    {
        const char* name;
        bool line;
        bool preDyn;
        bool sidechain;
        bool gateKey;
        LinkMode linkMode;
    };
    const Case cases[] = {
        { "microphone, EQ after, linked", false, false, false, false, LinkMode::stereo },
        { "line, EQ before, linked", true, true, false, false, LinkMode::stereo },
        { "microphone, EQ in the detector, linked", false, false, true, false, LinkMode::stereo },
        { "line, keyed gate, linked", true, false, false, true, LinkMode::stereo },
        { "microphone, unlinked", false, false, false, false, LinkMode::dual },
    };

    // Compares raw bits rather than values, so a NaN output matches a NaN and +0 differs from -0.
    const auto bits = [] (float v)
    {
        std::uint32_t b;
        std::memcpy (&b, &v, sizeof b);
        return b;
    };

    for (const Case& c : cases)
    {
        ParameterSnapshot s;
        s.line = c.line;
        s.inGain = 40.0f;
        s.hpfOn = s.lpfOn = true;
        s.compOn = true;
        s.compThr = -10.0f;
        s.compRel = 3000.0f;
        s.gateMode = GateMode::gate;
        s.gateThr = -25.0f;
        s.eqPreDyn = c.preDyn;
        s.eqSidechain = c.sidechain;
        s.gateKey = c.gateKey;
        s.loGain = s.m1Gain = s.m2Gain = s.hiGain = 4.0f;
        s.linkMode = c.linkMode;

        // single runs sample by sample as the reference, paired goes through processPairBlock and
        // mono through processBlock; mono alone is switched to dual link after the pairs are set
        // up.
        ChannelStrip single[2], paired[2], mono;
        for (ChannelStrip* pair : { single, paired })
        {
            for (int i = 0; i < 2; ++i)
            {
                pair[i].prepare (rate);
                pair[i].setParameters (s);
                pair[i].partner = &pair[1 - i];
            }
        }
        mono.prepare (rate);
        s.linkMode = LinkMode::dual;
        mono.setParameters (s);

        // Quiet and loud passages in each channel at different times, so each
        // side of the link leads in turn, and one NaN.
        const long length = 9600;
        // Of each 4800 samples, left is loud from 2400 to 4799 and right from 1200 to 3599, so
        // each side leads in turn; the key is silent for the first 1200 of each 2400.
        std::vector<float> left (length), right (length), key (length);
        for (long i = 0; i < length; ++i)
        {
            left[i] = i == 5000 ? std::numeric_limits<float>::quiet_NaN()
                                : sineSample (220.0, rate, i, i % 4800 < 2400 ? 0.01 : 0.8);
            right[i] = sineSample (330.0, rate, i, (i + 1200) % 4800 < 2400 ? 0.01 : 0.8);
            key[i] = sineSample (1000.0, rate, i, i % 2400 < 1200 ? 0.0 : 0.3);
        }
        // The block calls work in place, so they get copies while the originals feed the
        // sample-by-sample reference.
        std::vector<float> pairedLeft = left, pairedRight = right, monoOut = left;

        // Blocks of one sample, shorter and longer than a run, and one of
        // several runs.
        const long blockLengths[] = { 1, 7, ChannelStrip::maxRunLength, ChannelStrip::maxRunLength + 13, 700 };
        bool identical = true;
        // b walks the block lengths in turn (1, 7, maxRunLength, maxRunLength + 13, 700, then 1
        // again); the loop ends after the first block that differs, so one failure is reported.
        for (long start = 0, b = 0; start < length && identical; ++b)
        {
            // The last block is cut to what remains of the 9600 samples.
            const long n = std::min (blockLengths[b % std::size (blockLengths)], length - start);
            ChannelStrip::processPairBlock (paired[0], paired[1], &pairedLeft[start], &pairedRight[start], &key[start],
                                            static_cast<int> (n));
            mono.processBlock (&monoOut[start], &key[start], static_cast<int> (n));
            for (long i = start; i < start + n; ++i)
            {
                const float expectedL = single[0].processSample (left[i], key[i]);
                const float expectedR = single[1].processSample (right[i], key[i]);
                identical = identical && bits (pairedLeft[i]) == bits (expectedL) && bits (pairedRight[i]) == bits (expectedR);
                // Only in dual mode is the partnerless mono strip expected to match the left
                // reference.
                if (c.linkMode == LinkMode::dual)
                    identical = identical && bits (monoOut[i]) == bits (expectedL);
            }
            // Meters are compared at the end of each block, once both paths have processed the
            // same samples.
            for (int side = 0; side < 2; ++side)
                identical = identical && bits (paired[side].compReductionDb()) == bits (single[side].compReductionDb())
                            && bits (paired[side].gateReductionDb()) == bits (single[side].gateReductionDb());
            EXPECT_TRUE (identical) << c.name << ", block from sample " << start << " of " << n;
            start += n;
        }
    }
}

TEST (ChannelStrip, HumFadesAfterTheSignalStopsLeavingTheNoiseFloor)
{
    // While a programme is present the output carries a 100 Hz component of
    // 6.4e-6; once it stops, that component falls with a 70 ms time constant.
    auto strip = makeStrip (ParameterSnapshot {});
    run (*strip, samples (500), sine (1000.0, 0.003));
    const auto tail = run (*strip, samples (1500), constant (0.0f));

    // 50 ms after the stop (when the stages' DC has settled), over 40 ms.
    const double tau = 1.0 / (3e-4 * rate) * 1000.0, startMs = 50.0, windowMs = 40.0;
    // Mean of exp(-t/tau) over 50 to 90 ms, four cycles of 100 Hz; it scales the 6.4e-6 hum to
    // what that window should measure.
    const double meanPresence = std::exp (-startMs / tau) * tau / windowMs * (1.0 - std::exp (-windowMs / tau));
    // The 45-sample offset skips the equaliser's latency; by 1 s the hum must be below 2e-7.
    EXPECT_NEAR (sineAmplitude (tail, 100.0, rate, 45 + samples (startMs), 4) / (6.4e-6 * meanPresence), 1.0, 0.2);
    EXPECT_LT (sineAmplitude (tail, 100.0, rate, samples (1000), 4), 2e-7);

    // What remains is the white floor of about 3.9e-6 peak.
    const float floorPeak = peak (tail, samples (1200), samples (1500));
    EXPECT_GT (floorPeak, 3.0e-6f);
    EXPECT_LT (floorPeak, 4.5e-6f);
}

TEST (ChannelStrip, RecoversFromNonFiniteAndHugeInput)
{
    // A burst of bad samples in a 1 kHz programme, or in the key of a keyed
    // compressor: the output stays finite and, once the burst has gone,
    // matches a strip that never saw it. The microphone transformer's flux
    // integrator (3 Hz leak) needs about 4 s to shed a burst of 1e30.
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 1e30f, -1e30f };

    ParameterSnapshot full = micSettings (30.0f);
    full.inPad = true;
    full.hpfOn = full.lpfOn = true;
    full.compOn = true;
    full.compThr = 0.0f;
    full.compRel = 30.0f; // so that a detector driven to +40 dB is back within the test
    full.gateMode = GateMode::gate;
    full.gateThr = -25.0f;
    full.eqPreDyn = true;
    full.m1Gain = 6.0f;
    full.hiGain = -4.0f;
    ParameterSnapshot keyed = full;
    keyed.gateMode = GateMode::off;
    keyed.gateKey = true;

    struct Case
    {
        const char* name;
        ParameterSnapshot settings;
        bool inKey;
        double recoveryMs;
    };
    const Case cases[] = {
        { "line path", ParameterSnapshot {}, false, 500.0 },
        { "microphone path", micSettings (50.0f), false, 4500.0 },
        { "every section", full, false, 4500.0 },
        { "key input", keyed, true, 500.0 },
    };
    const std::size_t burstStart = samples (100), burstEnd = burstStart + 16;
    const auto programme = sine (1000.0, 0.1);

    for (const auto& c : cases)
    {
        // Measurement starts after the case's recovery time and lasts 25 ms; a strip that never
        // saw the burst sets the level to match.
        const std::size_t measureStart = burstEnd + samples (c.recoveryMs), length = measureStart + samples (25);
        auto reference = makeStrip (c.settings);
        const auto expected = run (*reference, length, programme);
        for (const float value : bad)
        {
            // Substitutes the current bad value for the 16 samples of the burst and passes every
            // other sample through.
            const auto burst = [&] (std::size_t i, float normal)
            {
                return i >= burstStart && i < burstEnd ? value : normal;
            };
            auto strip = makeStrip (c.settings);
            // The second generator feeds the key: in the key case the programme stays clean and
            // the burst goes into the key, otherwise the key is silent.
            const auto out = run (
                *strip, length, [&] (std::size_t i)
                { return c.inKey ? programme (i) : burst (i, programme (i)); },
                [&] (std::size_t i)
                { return c.inKey ? burst (i, 0.0f) : 0.0f; });
            for (std::size_t i = 0; i < out.size(); ++i)
                ASSERT_TRUE (std::isfinite (out[i])) << value << " into the " << c.name << ", sample " << i;
            EXPECT_NEAR (levelDb (out, 0.1, measureStart), levelDb (expected, 0.1, measureStart), 0.05)
                << value << " into the " << c.name;
        }
    }
}
