/*
 * Tests the EQ band designs and the FIR prototype. It checks the gain-dependent effective Q, and
 * it checks the prescribed-Nyquist and matched peak designs at DC, the centre and Nyquist against
 * the analog peak prototype. It also checks the order in which designBand chooses among the
 * designs, the shelf gains, stability for frequencies far above Nyquist, and the prototype taps.
 * The local helpers evaluate a biquad on the unit circle in double precision, apply the triangle
 * test for stability, and compare coefficient sets bit for bit.
 */
#include "strip/EqBandDesign.h"
#include "strip/EqPrototype.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <optional>
#include <string>

namespace
{
constexpr double pi = 3.141592653589793;
// This is passed to every design call. The expected Q values follow q * (1 + |gainDb| * 0.7 / 18),
// with a floor of 0.2.
constexpr float qPerGain = 0.7f;

// A zero magnitude gives minus infinity.
double dB (double magnitude) { return 20.0 * std::log10 (magnitude); }
double linear (double gainDb) { return std::pow (10.0, gainDb / 20.0); }

/** |H| of a digital biquad at frequency f for sample rate fs. */
double digitalMagnitude (const BiquadCoefficients& c, double f, double fs)
{
    // This is z^-1 on the unit circle. It is 1 at DC and -1 at fs / 2.
    const auto zInv = std::polar (1.0, -2.0 * pi * f / fs);
    // This evaluates (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2) in Horner form, so the
    // coefficients are taken as normalised to a0 = 1.
    return std::abs ((c.b0 + (c.b1 + c.b2 * zInv) * zInv) / (1.0 + (c.a1 + c.a2 * zInv) * zInv));
}

/** |H| of the analog peak prototype at frequency f. */
double analogPeakMagnitude (double G, double qe, double f0, double f)
{
    // s is normalised so that s = j at the centre frequency.
    const std::complex<double> s (0.0, f / f0);
    const double sqrtG = std::sqrt (G);
    // At s = j the magnitude is sqrt(G) / (1 / sqrt(G)) = G, and it tends to 1 at DC and towards
    // infinity.
    return std::abs ((s * s + s * sqrtG / qe + 1.0) / (s * s + s / (sqrtG * qe) + 1.0));
}

bool stable (const BiquadCoefficients& c)
{
    // These are the triangle conditions, which hold exactly when both poles lie inside the unit
    // circle.
    return std::abs (c.a2) < 1.0 && std::abs (c.a1) < 1.0 + c.a2;
}

bool same (const BiquadCoefficients& x, const BiquadCoefficients& y)
{
    // The comparison is exact, because designBand is expected to return precisely the coefficients
    // of the design it picks.
    return x.b0 == y.b0 && x.b1 == y.b1 && x.b2 == y.b2 && x.a1 == y.a1 && x.a2 == y.a2;
}

struct PeakCase
{
    // qe is the effective Q, which is passed straight to the designs without qPerGain.
    double gainDb, qe, frequency, rate;
};

std::string describe (const PeakCase& p)
{
    return std::to_string (p.gainDb) + " dB, Q " + std::to_string (p.qe) + ", " + std::to_string (p.frequency)
           + " Hz at " + std::to_string (p.rate) + " Hz";
}
} // namespace

TEST (EqDesign, EffectiveQGrowsWithGainAndHasAFloor)
{
    struct Case
    {
        float gainDb, q;
        double expected;
    };
    // 6 dB at Q 0.71 gives 0.71 * (1 + 4.2 / 18), about 0.876. At 12 dB, Q 0.1 would give about
    // 0.147, so it is raised to the 0.2 floor.
    const Case cases[] = {
        { 0.0f, 1.0f, 1.0 },
        { 18.0f, 1.0f, 1.7 },
        { -18.0f, 1.0f, 1.7 },
        { 9.0f, 2.0f, 2.7 },
        { 6.0f, 0.71f, 0.71 * (1.0 + 4.2 / 18.0) },
        { 12.0f, 0.1f, 0.2 },
        { 0.0f, 0.05f, 0.2 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (eqdesign::effectiveQ (c.gainDb, c.q, qPerGain), c.expected, 1e-6)
            << c.gainDb << " dB, Q " << c.q;
}

TEST (EqDesign, PrescribedNyquistPeakMatchesPrototypeAtDcCentreAndNyquist)
{
    // Q 1.4667 is the effective Q of Q 1 at 12 dB: 1 + 8.4 / 18.
    const PeakCase cases[] = {
        { 12.0, 1.4667, 1000.0, 96000.0 },
        { -12.0, 1.4667, 1000.0, 96000.0 },
        { 18.0, 1.7, 15000.0, 88200.0 },
        { -6.0, 0.5, 8000.0, 96000.0 },
        { 6.0, 3.0, 20000.0, 192000.0 },
        { 3.0, 0.8, 40.0, 96000.0 },
    };

    for (const auto& p : cases)
    {
        SCOPED_TRACE (describe (p));
        const double G = linear (p.gainDb);
        const auto c = eqdesign::prescribedNyquistPeak (G, p.qe, p.frequency, p.rate);
        ASSERT_TRUE (c.has_value());

        EXPECT_NEAR (dB (digitalMagnitude (*c, 0.0, p.rate)), 0.0, 1e-6);
        EXPECT_NEAR (dB (digitalMagnitude (*c, p.frequency, p.rate)), p.gainDb, 1e-6);
        // Nyquist is compared with the analog prototype evaluated at the unwarped frequency fs /
        // 2.
        EXPECT_NEAR (dB (digitalMagnitude (*c, p.rate / 2.0, p.rate)),
                     dB (analogPeakMagnitude (G, p.qe, p.frequency, p.rate / 2.0)), 1e-6);
        EXPECT_TRUE (stable (*c));
    }
}

TEST (EqDesign, MatchedPeakHasUnityDcAndItsPeakAtTheCentre)
{
    // These are wide bands near Nyquist, where the prescribed design gives no result. For example,
    // 0.2933 is Q 0.2 at 12 dB, and 0.34 is Q 0.2 at 18 dB.
    const PeakCase cases[] = {
        { 12.0, 0.2933, 20000.0, 96000.0 },
        { -12.0, 0.2933, 30000.0, 96000.0 },
        { 18.0, 1.7, 1000.0, 96000.0 },
        { -18.0, 0.34, 40000.0, 96000.0 },
    };

    for (const auto& p : cases)
    {
        SCOPED_TRACE (describe (p));
        const auto c = eqdesign::matchedPeak (linear (p.gainDb), p.qe, p.frequency, p.rate);
        ASSERT_TRUE (c.has_value());

        EXPECT_NEAR (dB (digitalMagnitude (*c, 0.0, p.rate)), 0.0, 1e-6);
        const double centre = dB (digitalMagnitude (*c, p.frequency, p.rate));
        EXPECT_NEAR (centre, p.gainDb, 1e-6);

        // The centre is the extreme of the response: a little to either side
        // the boost (or cut) is smaller.
        for (const double detune : { 0.99, 1.01 })
            EXPECT_LT (std::abs (dB (digitalMagnitude (*c, p.frequency * detune, p.rate))), std::abs (centre));
        // The poles must stay inside the unit circle even for centres close to Nyquist.
        EXPECT_TRUE (stable (*c));
    }
}

// The cases expect designBand to try the prescribed-Nyquist peak, then the matched peak, then the
// cookbook peak. Shelves go straight to their cookbook design. A gain whose magnitude is below
// 0.001 dB yields default-constructed coefficients.
TEST (EqDesign, BandPicksTheFirstDesignThatExists)
{
    enum class Expected
    {
        passThrough,
        prescribedNyquist,
        matched,
        cookbookPeak,
        cookbookLowShelf,
        cookbookHighShelf
    };
    struct Case
    {
        const char* what;
        EqBand band;
        Expected expected;
    };
    const double rate = 96000.0;
    const Case cases[] = {
        { "mid boost", { EqBandType::peak, 1000.0f, 12.0f, 1.0f }, Expected::prescribedNyquist },
        { "low cut", { EqBandType::peak, 60.0f, -9.0f, 2.0f }, Expected::prescribedNyquist },
        { "smallest designed gain", { EqBandType::peak, 1000.0f, 0.001f, 1.0f }, Expected::prescribedNyquist },
        { "wide boost reaching Nyquist", { EqBandType::peak, 20000.0f, 12.0f, 0.2f }, Expected::matched },
        { "wide cut reaching Nyquist", { EqBandType::peak, 30000.0f, -12.0f, 0.2f }, Expected::matched },
        { "zero frequency", { EqBandType::peak, 0.0f, 12.0f, 1.0f }, Expected::cookbookPeak },
        { "low shelf", { EqBandType::lowShelf, 100.0f, 6.0f, 0.71f }, Expected::cookbookLowShelf },
        { "high shelf", { EqBandType::highShelf, 10000.0f, -6.0f, 2.0f }, Expected::cookbookHighShelf },
        { "peak below 0.001 dB", { EqBandType::peak, 1000.0f, 0.0009f, 1.0f }, Expected::passThrough },
        { "shelf below 0.001 dB", { EqBandType::lowShelf, 100.0f, -0.0009f, 1.0f }, Expected::passThrough },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto& b = c.band;
        // qe and G are recomputed here the same way designBand is expected to compute them, so
        // that the exact comparison in same() can succeed.
        const double qe = eqdesign::effectiveQ (b.gainDb, b.q, qPerGain);
        const double G = linear (b.gainDb);
        const auto prescribed = eqdesign::prescribedNyquistPeak (G, qe, b.frequency, rate);
        const auto matched = eqdesign::matchedPeak (G, qe, b.frequency, rate);
        const auto designed = eqdesign::designBand (b, rate, qPerGain);

        // Each branch asserts the earlier designs are absent where required. This checks the
        // fallback order as well as the final choice.
        switch (c.expected)
        {
            case Expected::passThrough:
                EXPECT_TRUE (same (designed, BiquadCoefficients {}));
                break;
            case Expected::prescribedNyquist:
                ASSERT_TRUE (prescribed.has_value());
                EXPECT_TRUE (same (designed, *prescribed));
                break;
            case Expected::matched:
                ASSERT_FALSE (prescribed.has_value());
                ASSERT_TRUE (matched.has_value());
                EXPECT_TRUE (same (designed, *matched));
                break;
            case Expected::cookbookPeak:
                ASSERT_FALSE (prescribed.has_value());
                ASSERT_FALSE (matched.has_value());
                EXPECT_TRUE (same (designed, eqdesign::cookbookPeak (b.gainDb, qe, b.frequency, rate)));
                break;
            case Expected::cookbookLowShelf:
                EXPECT_TRUE (same (designed, eqdesign::cookbookLowShelf (b.gainDb, qe, b.frequency, rate)));
                break;
            case Expected::cookbookHighShelf:
                EXPECT_TRUE (same (designed, eqdesign::cookbookHighShelf (b.gainDb, qe, b.frequency, rate)));
                break;
        }
    }
}

TEST (EqDesign, CookbookShelvesReachTheirGainAtTheFarEndAndHalfOfItAtTheCorner)
{
    struct Case
    {
        EqBandType type;
        float frequency, gainDb;
        double farEnd, nearEnd;
    };
    const double rate = 96000.0;
    // farEnd is DC for a low shelf and Nyquist for a high shelf, and nearEnd is the other end.
    const Case cases[] = {
        { EqBandType::lowShelf, 100.0f, 9.0f, 0.0, rate / 2.0 },
        { EqBandType::lowShelf, 400.0f, -15.0f, 0.0, rate / 2.0 },
        { EqBandType::highShelf, 8000.0f, -6.0f, rate / 2.0, 0.0 },
        { EqBandType::highShelf, 12000.0f, 18.0f, rate / 2.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.frequency) + " Hz, " + std::to_string (c.gainDb) + " dB");
        const auto designed = eqdesign::designBand ({ c.type, c.frequency, c.gainDb, 0.71f }, rate, qPerGain);
        EXPECT_NEAR (dB (digitalMagnitude (designed, c.farEnd, rate)), c.gainDb, 1e-6);
        EXPECT_NEAR (dB (digitalMagnitude (designed, c.nearEnd, rate)), 0.0, 1e-6);
        // At the corner the shelf gives half its gain in dB. For example, 9 dB at 100 Hz measures
        // 4.5 dB there.
        EXPECT_NEAR (dB (digitalMagnitude (designed, c.frequency, rate)), c.gainDb / 2.0, 1e-6);
        EXPECT_TRUE (stable (designed));
    }
}

TEST (EqDesign, FrequenciesAboveTheDesignLimitStayStable)
{
    const double rate = 88200.0;
    for (const auto type : { EqBandType::lowShelf, EqBandType::peak, EqBandType::highShelf })
        for (const float gainDb : { -18.0f, 18.0f })
        {
            // 1 MHz is far above the 44.1 kHz Nyquist. Only stability is checked, not the shape of
            // the response.
            const auto designed = eqdesign::designBand ({ type, 1.0e6f, gainDb, 1.0f }, rate, qPerGain);
            EXPECT_TRUE (stable (designed)) << static_cast<int> (type) << ", " << gainDb << " dB";
        }
}

TEST (EqPrototype, IsSymmetricAndSumsToUnity)
{
    const auto& h = eqprototype::taps;
    float sum = 0.0f;
    for (std::size_t k = 0; k < h.size(); ++k)
    {
        // The taps must be symmetric about the centre, which makes the filter linear phase.
        EXPECT_EQ (h[k], h[h.size() - 1 - k]) << k;
        sum += h[k];
    }
    // The sum is pinned to 1.0000254 within 1e-6, so the taps are not expected to sum to exactly
    // one.
    EXPECT_NEAR (sum, 1.0000254f, 1e-6f);
    EXPECT_EQ (h[eqprototype::centre], 0.505896866f);
}
