#include "strip/EqSection.h"
#include "strip/RandomSources.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;

// -10 dBFS: the band stages stay in their linear range after an 18 dB boost
// and well above their small-signal irregularities after an 18 dB cut.
constexpr float probeLevel = 0.3f;

struct BandSetting
{
    int index;
    EqBand band;
};

std::unique_ptr<EqSection> preparedSection (double hostRate, const std::vector<BandSetting>& settings = {})
{
    auto eq = std::make_unique<EqSection>();
    eq->prepare (hostRate);
    for (const auto& s : settings)
        eq->setBand (s.index, s.band);
    return eq;
}

/** Level of a sine at frequency f after the section, relative to its level
    before, in dB: the sine runs until the bands have settled, then the
    fundamental of a whole number of cycles is measured at both ends. */
double measuredGainDb (EqSection& eq, double f, double fs)
{
    const int settle = static_cast<int> (fs * (f < 100.0 ? 0.4 : 0.05));
    const int length = static_cast<int> (std::round ((f < 200.0 ? 10.0 : 50.0) * fs / f));
    std::complex<double> in, out;

    for (int n = 0; n < settle + length; ++n)
    {
        const double phase = 2.0 * pi * f * n / fs;
        const float x = probeLevel * static_cast<float> (std::sin (phase));
        const float y = eq.processSample (x);

        if (n >= settle)
        {
            const auto e = std::polar (1.0, -phase);
            in += static_cast<double> (x) * e;
            out += static_cast<double> (y) * e;
        }
    }

    return 20.0 * std::log10 (std::abs (out) / std::abs (in));
}

/** Deterministic white noise in [-level, level). */
std::vector<float> noise (int length, float level)
{
    std::vector<float> v (static_cast<std::size_t> (length));
    std::uint32_t state = 12345u;
    for (auto& x : v)
        x = level * nextLcgSample (state);
    return v;
}

std::vector<float> run (EqSection& eq, const std::vector<float>& input)
{
    std::vector<float> out;
    out.reserve (input.size());
    for (const float x : input)
        out.push_back (eq.processSample (x));
    return out;
}

/** The section's output minus its output at rest: the band stages leave a
    small constant offset, which this removes. */
std::vector<float> runAboveRest (const std::vector<BandSetting>& settings, const std::vector<float>& input)
{
    const auto rest = run (*preparedSection (48000.0, settings), std::vector<float> (input.size(), 0.0f));
    auto out = run (*preparedSection (48000.0, settings), input);
    for (std::size_t n = 0; n < out.size(); ++n)
        out[n] -= rest[n];
    return out;
}

std::string describe (const EqBand& b)
{
    static const char* const types[] = { "low shelf", "peak", "high shelf" };
    return std::string (types[static_cast<int> (b.type)]) + " " + std::to_string (b.frequency) + " Hz "
           + std::to_string (b.gainDb) + " dB Q " + std::to_string (b.q);
}

/** Four active bands of a typical vocal or drum setting. */
const std::vector<BandSetting> fourActiveBands {
    { 0, { EqBandType::lowShelf, 40.0f, 9.0f, 0.71f } },
    { 1, { EqBandType::peak, 400.0f, -6.0f, 1.5f } },
    { 2, { EqBandType::peak, 3000.0f, 8.0f, 0.7f } },
    { 3, { EqBandType::highShelf, 12000.0f, 4.0f, 0.71f } },
};
} // namespace

TEST (EqSection, FlatSectionIsTransparentAcrossTheAudioBand)
{
    // With every gain at 0 dB the bands are bypassed, but the signal still
    // passes the resampling filters and the four band stages.
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
        for (const double f : { 20.0, 100.0, 1000.0, 5000.0, 10000.0, 16000.0, 20000.0 })
        {
            auto eq = preparedSection (fs);
            EXPECT_NEAR (measuredGainDb (*eq, f, fs), 0.0, 0.1) << f << " Hz at " << fs << " Hz";
        }
}

TEST (EqSection, MeasuredBandResponses)
{
    struct Case
    {
        double hostRate;
        BandSetting setting;
        double probeHz, expectedDb, toleranceDb;
    };
    const Case cases[] = {
        // A peak measures its gain at its centre, at every host rate and in every band.
        { 48000.0, { 1, { EqBandType::peak, 1000.0f, 12.0f, 1.0f } }, 1000.0, 12.0, 0.02 },
        { 44100.0, { 1, { EqBandType::peak, 1000.0f, 12.0f, 1.0f } }, 1000.0, 12.0, 0.02 },
        { 96000.0, { 1, { EqBandType::peak, 1000.0f, 12.0f, 1.0f } }, 1000.0, 12.0, 0.02 },
        { 48000.0, { 2, { EqBandType::peak, 1000.0f, -12.0f, 1.0f } }, 1000.0, -12.0, 0.02 },
        { 48000.0, { 0, { EqBandType::peak, 80.0f, 6.0f, 2.0f } }, 80.0, 6.0, 0.02 },
        { 48000.0, { 3, { EqBandType::peak, 15000.0f, -9.0f, 0.71f } }, 15000.0, -9.0, 0.02 },
        // ...and leaves frequencies a decade away almost untouched.
        { 48000.0, { 1, { EqBandType::peak, 1000.0f, 12.0f, 1.0f } }, 100.0, 0.0, 0.15 },
        { 48000.0, { 1, { EqBandType::peak, 1000.0f, 12.0f, 1.0f } }, 10000.0, 0.0, 0.15 },
        // Shelves reach their gain well beyond the corner and leave the other end alone.
        { 48000.0, { 0, { EqBandType::lowShelf, 100.0f, 9.0f, 0.71f } }, 20.0, 9.0, 0.2 },
        { 48000.0, { 0, { EqBandType::lowShelf, 100.0f, 9.0f, 0.71f } }, 5000.0, 0.0, 0.02 },
        { 48000.0, { 0, { EqBandType::lowShelf, 200.0f, -12.0f, 0.71f } }, 20.0, -12.0, 0.2 },
        { 48000.0, { 3, { EqBandType::highShelf, 8000.0f, -6.0f, 0.71f } }, 20000.0, -6.0, 0.2 },
        { 48000.0, { 3, { EqBandType::highShelf, 8000.0f, -6.0f, 0.71f } }, 200.0, 0.0, 0.02 },
        { 44100.0, { 3, { EqBandType::highShelf, 3000.0f, 12.0f, 0.71f } }, 20000.0, 12.0, 0.2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c.setting.band) + " in band " + std::to_string (c.setting.index) + " at "
                      + std::to_string (c.hostRate) + " Hz, probed at " + std::to_string (c.probeHz) + " Hz");
        auto flat = preparedSection (c.hostRate);
        auto eq = preparedSection (c.hostRate, { c.setting });
        const double relative = measuredGainDb (*eq, c.probeHz, c.hostRate) - measuredGainDb (*flat, c.probeHz, c.hostRate);
        EXPECT_NEAR (relative, c.expectedDb, c.toleranceDb);
    }
}

TEST (EqSection, FourBandsRunInSeries)
{
    // The bands are in series, so in dB the response of all four together is
    // the sum of the responses of each alone.
    const double fs = 48000.0;
    for (const double f : { 30.0, 400.0, 3000.0, 14000.0 })
    {
        auto all = preparedSection (fs, fourActiveBands);
        double sumOfBands = -3.0 * measuredGainDb (*preparedSection (fs), f, fs);
        for (const auto& s : fourActiveBands)
            sumOfBands += measuredGainDb (*preparedSection (fs, { s }), f, fs);

        EXPECT_NEAR (measuredGainDb (*all, f, fs), sumOfBands, 0.02) << f << " Hz";
    }
}

TEST (EqSection, PeakNarrowsAsItsGainGrows)
{
    // Band edges lie at half the gain in dB; a peak set to Q q at g dB has the
    // edges of Q q (1 + |g| 0.7 / 18), the analog edges f0 (sqrt (1 + 1/4Q^2) -+ 1/2Q).
    struct Case
    {
        float gainDb, q;
        double effectiveQ;
    };
    const Case cases[] = {
        { 6.0f, 1.0f, 1.0 + 6.0 * 0.7 / 18.0 },
        { 18.0f, 1.0f, 1.7 },
        { -18.0f, 1.0f, 1.7 },
        { 12.0f, 3.0f, 3.0 * (1.0 + 12.0 * 0.7 / 18.0) },
        { 12.0f, 0.1f, 0.2 }, // never wider than Q 0.2
    };
    const double fs = 48000.0;
    const double centre = 1000.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.gainDb) + " dB, Q " + std::to_string (c.q));
        const double half = 1.0 / (2.0 * c.effectiveQ);
        const double root = std::sqrt (1.0 + half * half);

        for (const double edge : { centre * (root - half), centre * (root + half) })
        {
            auto flat = preparedSection (fs);
            auto eq = preparedSection (fs, { { 1, { EqBandType::peak, static_cast<float> (centre), c.gainDb, c.q } } });
            const double relative = measuredGainDb (*eq, edge, fs) - measuredGainDb (*flat, edge, fs);
            EXPECT_NEAR (relative, c.gainDb / 2.0, 0.1) << "edge " << edge << " Hz";
        }
    }
}

TEST (EqSection, GainsBelowOneThousandthDbBypassTheBand)
{
    struct Case
    {
        float gainDb;
        bool bypassed;
    };
    const Case cases[] = { { 0.0f, true }, { 0.0009f, true }, { -0.0009f, true }, { 0.001f, false }, { -0.001f, false } };
    const auto input = noise (4000, 0.1f);
    const double fs = 48000.0;
    const auto flatOutput = run (*preparedSection (fs), input);

    for (const auto& c : cases)
        for (int index = 0; index < EqSection::numBands; ++index)
        {
            auto eq = preparedSection (fs, { { index, { EqBandType::peak, 2000.0f, c.gainDb, 1.0f } } });
            const auto output = run (*eq, input);
            if (c.bypassed)
                EXPECT_EQ (output, flatOutput) << c.gainDb << " dB in band " << index;
            else
                EXPECT_NE (output, flatOutput) << c.gainDb << " dB in band " << index;
        }
}

TEST (EqSection, ImpulseComesBackCentredOnTheLatency)
{
    const std::vector<std::vector<BandSetting>> settings {
        {},
        { { 1, { EqBandType::peak, 1000.0f, 12.0f, 1.0f } } },
        fourActiveBands,
    };
    const int latency = EqSection::latencySamples;
    ASSERT_EQ (latency, 45);

    for (std::size_t s = 0; s < settings.size(); ++s)
    {
        std::vector<float> impulse (200, 0.0f);
        impulse[0] = probeLevel;
        const auto out = runAboveRest (settings[s], impulse);

        const auto peak = std::max_element (out.begin(), out.end(), [] (float a, float b)
                                            { return std::abs (a) < std::abs (b); });
        EXPECT_EQ (peak - out.begin(), latency) << "setting " << s;
    }

    // Flat, the whole response is symmetric about the latency: the two
    // internal samples are interpolated at the right instants.
    std::vector<float> impulse (2 * latency + 1, 0.0f);
    impulse[0] = probeLevel;
    const auto out = runAboveRest ({}, impulse);
    EXPECT_NEAR (out[static_cast<std::size_t> (latency)], probeLevel, 0.05 * probeLevel);
    for (int k = 1; k <= latency; ++k)
        EXPECT_NEAR (out[static_cast<std::size_t> (latency - k)], out[static_cast<std::size_t> (latency + k)], 1e-3 * probeLevel) << k;
}

TEST (EqSection, FlatOutputIsTheInputOfFortyFiveSamplesEarlier)
{
    std::vector<float> input (4800);
    for (std::size_t n = 0; n < input.size(); ++n)
        input[n] = probeLevel * static_cast<float> (std::sin (2.0 * pi * 200.0 * static_cast<double> (n) / 48000.0));
    const auto out = runAboveRest ({}, input);

    for (std::size_t n = 1000; n < input.size(); ++n)
        ASSERT_NEAR (out[n], input[n - EqSection::latencySamples], 2e-3 * probeLevel) << n;
}

TEST (EqSection, DryDelayReturnsEachSampleFortyFiveCallsLater)
{
    EqSection eq;
    eq.prepare (48000.0);
    const auto input = noise (200, 1.0f);

    for (std::size_t n = 0; n < input.size(); ++n)
    {
        const float expected = n < EqSection::latencySamples ? 0.0f : input[n - EqSection::latencySamples];
        ASSERT_EQ (eq.delayDry (input[n]), expected) << n;
    }
}

TEST (EqSection, PrepareClearsEveryHistoryAndBandState)
{
    const double fs = 48000.0;
    const auto input = noise (3000, 0.2f);

    auto used = preparedSection (fs, fourActiveBands);
    run (*used, input);
    for (const float x : input)
        used->delayDry (x);
    used->prepare (fs);

    auto fresh = preparedSection (fs, fourActiveBands);
    EXPECT_EQ (run (*used, input), run (*fresh, input));
    for (int n = 0; n < EqSection::latencySamples; ++n)
        EXPECT_EQ (used->delayDry (1.0f), 0.0f);
}

TEST (EqSection, RedesigningABandKeepsItsState)
{
    const double fs = 48000.0;
    const auto input = noise (4000, 0.2f);
    auto reference = preparedSection (fs, fourActiveBands);
    auto redesigned = preparedSection (fs, fourActiveBands);

    for (std::size_t n = 0; n < input.size(); ++n)
    {
        if (n % 512 == 0) // a block boundary: the strip hands over the same settings again
            for (const auto& s : fourActiveBands)
                redesigned->setBand (s.index, s.band);

        ASSERT_EQ (redesigned->processSample (input[n]), reference->processSample (input[n])) << n;
    }
}

TEST (EqSection, ProcessingAndRedesigningDoNotAllocate)
{
    auto eq = preparedSection (48000.0);
    const auto input = noise (2048, 0.2f);
    float sink = 0.0f;

    const auto before = allocationCount();
    for (std::size_t n = 0; n < input.size(); ++n)
    {
        if (n % 256 == 0)
            for (const auto& s : fourActiveBands)
                eq->setBand (s.index, s.band);
        sink += eq->processSample (input[n]) + eq->delayDry (input[n]);
    }
    EXPECT_EQ (allocationCount(), before);
    EXPECT_TRUE (std::isfinite (sink));
}

TEST (EqSection, BadInputLeavesTheOutputFiniteAndTheSectionRecovers)
{
    // Ten bad samples in the middle of music-like material. Afterwards the
    // section must end up exactly where an undisturbed one is. Values like
    // 1e30 are legal samples: the filters ring them out and the band stages
    // clip meanwhile, which takes a while with a 40 Hz shelf in the path.
    struct Case
    {
        const char* what;
        float value;
    };
    const Case cases[] = {
        { "NaN", std::numeric_limits<float>::quiet_NaN() },
        { "+infinity", std::numeric_limits<float>::infinity() },
        { "-infinity", -std::numeric_limits<float>::infinity() },
        { "1e30", 1.0e30f },
        { "-1e30", -1.0e30f },
        { "largest float", std::numeric_limits<float>::max() },
    };
    const double fs = 48000.0;
    const int burstStart = 4800;
    const int burstLength = 10;
    const int recovered = burstStart + static_cast<int> (1.5 * fs);
    const int length = recovered + 2000;

    // Op-amp rails: +-24 V, or 24 / 3.472 in samples, widened by the decimator's ringing.
    double ringing = 0.0;
    for (const float h : eqprototype::taps)
        ringing += std::abs (h);
    const double outputLimit = 24.0 / 3.472 * ringing;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto disturbed = preparedSection (fs, fourActiveBands);
        auto undisturbed = preparedSection (fs, fourActiveBands);

        for (int n = 0; n < length; ++n)
        {
            const auto x = static_cast<float> (0.1 * std::sin (2.0 * pi * 220.0 * n / fs) + 0.05 * std::sin (2.0 * pi * 3100.0 * n / fs));
            const bool bad = n >= burstStart && n < burstStart + burstLength;
            const float y = disturbed->processSample (bad ? c.value : x);
            const float expected = undisturbed->processSample (x);

            ASSERT_TRUE (std::isfinite (y)) << n;
            ASSERT_LE (std::abs (y), outputLimit) << n;
            if (n >= recovered)
            {
                ASSERT_NEAR (y, expected, 1e-6) << n;
            }
        }
    }
}
