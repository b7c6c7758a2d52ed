/*
 * Tests TransformerModel, in which a leaky integral of the input forms the field H and the
 * magnetisation M follows H through the curve coth(z) − 1/z. An irreversible term depends on the
 * field's direction. The output is the input times a gain 1 − w·m² + A·m·|m|, where m = M/Ms.
 * prepare sets the integrator coefficients from the sample rate and clears H, M and previousH,
 * reading any parameters written before it. ReferenceTransformer repeats the same law in double
 * precision so the float model can be checked against it. The other tests check silence, the gain
 * limits, bounds on M, M moving only with the field, and how much level and frequency shape the
 * signal.
 */
#include "circuit/TransformerModel.h"

#include "circuit/TanhFromExp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace norvwirn;

namespace
{
constexpr double fs = 48000.0;
constexpr double twoPi = 6.283185307179586;

TransformerModel preparedModel()
{
    TransformerModel model;
    model.prepare (fs);
    return model;
}

float sine (double amplitude, double hz, int n)
{
    return static_cast<float> (amplitude * std::sin (twoPi * hz * n / fs));
}

// The same magnetisation law evaluated in double precision.
struct ReferenceTransformer
{
    // The same three pieces of state as the model, in double.
    double H = 0.0, M = 0.0, previousH = 0.0;

    double processSample (double x)
    {
        constexpr double Ms = 1.0, a = 0.3, alpha = 0.0016, k = 0.12, c = 0.45, w = 0.1, A = 0.04;
        // The field gains 96/fs of the input each sample and leaks at 3 Hz. At 48 kHz that is
        // 0.002 of the input and about 3.9e-4 of H per sample.
        H += x * 96.0 / fs - H * twoPi * 3.0 / fs;
        const double dH = H - previousH;
        previousH = H;

        const double He = M * alpha + H;
        const double z = He / a;
        // For tiny z, coth(z) − 1/z and its slope use their series, z/3 − z³/45 and (1/3 −
        // z²/15)/a. This avoids 1/t − 1/z cancelling when z is close to zero.
        double Man = Ms * (z / 3.0 - z * z * z / 45.0);
        double dMan = Ms / a * (1.0 / 3.0 - z * z / 15.0);
        if (std::abs (z) > 1e-4)
        {
            const double t = std::tanh (z);
            Man = (1.0 / t - 1.0 / z) * Ms;
            // The slope of Ms·(coth(z) − 1/z) with respect to He: Ms·(1 − coth²z)/a + Ms·a/He².
            dMan = (1.0 - 1.0 / (t * t)) * Ms / a + Ms * a / (He * He);
        }

        // r takes the sign of the field's change. Its magnitude is floored at 1% of k, keeping its
        // sign, so the division below never uses a denominator near zero.
        double r = k * (dH >= 0.0 ? 1.0 : -1.0) - alpha * (Man - M);
        if (std::abs (r) < 0.01 * k)
            r = std::copysign (0.01 * k, r);
        const double u = 1.0 - alpha * c * dMan;
        const double slope = (c * dMan + (1.0 - c) * (Man - M) / r) / u;
        // A negative slope is replaced by zero, so M moves only in the direction dH moves. The
        // result is clamped to ±Ms.
        M = std::clamp (std::max (0.0, slope) * dH + M, -Ms, Ms);

        const double m = M / Ms;
        // With w = 0.1 and A = 0.04, m = 1 gives a gain of 0.94 and m = -1 gives 0.86.
        return x * (1.0 - w * m * m + A * m * std::abs (m));
    }
};

// Largest departure of the gain from 1 over the last second of a 2 s sine.
double gainDeviation (double amplitude, double hz)
{
    auto model = preparedModel();
    double deviation = 0.0;
    for (int n = 0; n < static_cast<int> (2 * fs); ++n)
    {
        const float x = sine (amplitude, hz, n);
        const float y = model.processSample (x);
        if (n >= static_cast<int> (fs) && std::abs (x) > 1e-3f)
            deviation = std::max (deviation, std::abs (1.0 - static_cast<double> (y) / x));
    }
    return deviation;
}
} // namespace

TEST (TransformerModel, PrepareSetsTheIntegratorCoefficientsAndClearsTheState)
{
    auto model = preparedModel();
    for (int n = 0; n < 1000; ++n)
        model.processSample (sine (2.0, 50.0, n));
    // The state must be non-zero first, so the zeros checked below can only come from prepare.
    ASSERT_NE (model.M, 0.0f);

    model.prepare (44100.0);

    EXPECT_FLOAT_EQ (model.leakCoeff, static_cast<float> (twoPi * 3.0 / 44100.0));
    EXPECT_FLOAT_EQ (model.gainCoeff, static_cast<float> (96.0 / 44100.0));
    EXPECT_EQ (model.H, 0.0f);
    EXPECT_EQ (model.M, 0.0f);
    EXPECT_EQ (model.previousH, 0.0f);
}

TEST (TransformerModel, SilenceFromRestStaysExactSilence)
{
    auto model = preparedModel();
    for (int n = 0; n < 10000; ++n)
        ASSERT_EQ (model.processSample (0.0f), 0.0f);
    EXPECT_EQ (model.H, 0.0f);
    EXPECT_EQ (model.M, 0.0f);
}

TEST (TransformerModel, FullMagnetisationGivesTheGainLimits)
{
    struct Case
    {
        float magnetisation, x, gain;
    };
    // 1 − 0.1 + 0.04 = 0.94 and 1 − 0.1 − 0.04 = 0.86.
    const Case cases[] = { { 1.0f, 0.5f, 0.94f }, { -1.0f, -0.5f, 0.86f } };

    for (const auto& c : cases)
    {
        // The field moves with the input, pushing M further into the limit.
        auto model = preparedModel();
        // The input has the sign of M, so the field moves the same way. The clamp then holds M at
        // the limit, which the following check confirms.
        model.M = c.magnetisation;
        EXPECT_NEAR (model.processSample (c.x), c.gain * c.x, 1e-6) << c.magnetisation;
        EXPECT_EQ (model.M, c.magnetisation);
    }
}

TEST (TransformerModel, PrepareTakesTheParametersWrittenBeforeIt)
{
    // Deeper gain terms move the limits: 1 - w + A and 1 - w - A.
    struct Case
    {
        float magnetisation, x, gain;
    };
    // 1 − 0.2 + 0.05 = 0.85 and 1 − 0.2 − 0.05 = 0.75.
    const Case cases[] = { { 1.0f, 0.5f, 0.85f }, { -1.0f, -0.5f, 0.75f } };

    for (const auto& c : cases)
    {
        auto model = preparedModel();
        model.w = 0.2f;
        model.A = 0.05f;
        model.prepare (fs);
        model.M = c.magnetisation;
        EXPECT_NEAR (model.processSample (c.x), c.gain * c.x, 1e-6) << c.magnetisation;
    }
}

TEST (TransformerModel, GainStaysBetweenTheLimitsAndMagnetisationWithinSaturation)
{
    struct Drive
    {
        double amplitude, hz;
    };
    // The drive of 1e6 pushes the field far past saturation to exercise the clamp.
    const Drive drives[] = { { 0.1, 1000.0 }, { 1.0, 20.0 }, { 8.0, 5.0 }, { 1e6, 40.0 } };

    for (const auto& d : drives)
    {
        auto model = preparedModel();
        for (int n = 0; n < static_cast<int> (fs); ++n)
        {
            const float x = sine (d.amplitude, d.hz, n);
            const float y = model.processSample (x);
            ASSERT_LE (std::abs (model.M), model.Ms) << d.amplitude << " " << n;
            if (x != 0.0f)
            {
                // With |m| ≤ 1 and the default w and A, the gain is highest, 1, at m = 0 and
                // lowest, 0.86, at m = -1.
                ASSERT_GE (y / x, 0.86f - 1e-6f) << d.amplitude << " " << n;
                ASSERT_LE (y / x, 1.0f + 1e-6f) << d.amplitude << " " << n;
            }
        }
    }
}

TEST (TransformerModel, MagnetisationOnlyMovesWithTheField)
{
    auto model = preparedModel();
    for (int n = 0; n < static_cast<int> (fs); ++n)
    {
        const float previousH = model.H;
        const float previousM = model.M;
        model.processSample (sine (3.0, 30.0, n) + sine (1.0, 210.0, n));

        // This mirrors max(0, slope)·dH: M moves with H or stays where it is.
        if (model.H < previousH)
            ASSERT_LE (model.M, previousM) << n;
        else
            ASSERT_GE (model.M, previousM) << n;
    }
}

TEST (TransformerModel, SinglePrecisionTracksTheLawInDoublePrecision)
{
    // Small fields included: every zero crossing of the field passes them.
    struct Drive
    {
        double amplitude, hz;
    };
    const Drive drives[] = { { 0.01, 20.0 }, { 0.1, 200.0 }, { 1.0, 20.0 }, { 1.0, 2000.0 }, { 4.0, 200.0 } };

    for (const auto& d : drives)
    {
        auto model = preparedModel();
        ReferenceTransformer reference;
        for (int n = 0; n < static_cast<int> (fs); ++n)
        {
            const float x = sine (d.amplitude, d.hz, n);
            const float y = model.processSample (x);
            // The output tolerance scales with the drive. M is checked against an absolute
            // tolerance of 1e-4.
            ASSERT_NEAR (y, reference.processSample (x), 1e-5 * d.amplitude) << d.amplitude << " at " << d.hz << " Hz, sample " << n;
            ASSERT_NEAR (model.M, reference.M, 1e-4) << d.amplitude << " at " << d.hz << " Hz, sample " << n;
        }
    }
}

TEST (TransformerModel, LowLoudSignalsAreShapedMoreThanHighOrQuietOnes)
{
    // The integrator shrinks H as frequency rises. A drive of 2 at 20 Hz gives H near 96·2/(2π·20)
    // ≈ 1.5, while at 2000 Hz it gives about 0.015, and a drive of 0.01 at 20 Hz gives about
    // 0.008.
    const double lowLoud = gainDeviation (2.0, 20.0);
    const double highLoud = gainDeviation (2.0, 2000.0);
    const double lowQuiet = gainDeviation (0.01, 20.0);

    EXPECT_GT (lowLoud, 0.03);
    EXPECT_LT (highLoud, 0.1 * lowLoud);
    EXPECT_LT (lowQuiet, 0.1 * lowLoud);
}

TEST (TransformerModel, TanhThroughTheExponentialIsFarMoreAccurateThanAFloat)
{
    // The model takes tanh only for |z| >= 0.05; there the error must stay
    // far below a float's resolution (6e-8 relative), so that rounding the
    // result to float gives the float nearest the exact value.
    double worst = 0.0;
    // z grows by 0.01% per pass from 0.05 to 30, and each value is tried with both signs.
    for (double z = 0.05; z < 30.0; z *= 1.0001)
        for (const double signedZ : { z, -z })
            worst = std::max (worst, std::abs (tanhFromExp (signedZ) / std::tanh (signedZ) - 1.0));
    EXPECT_LT (worst, 1e-14);

    // Large and infinite arguments give exactly ±1, and NaN stays NaN.
    EXPECT_EQ (tanhFromExp (1e6), 1.0);
    EXPECT_EQ (tanhFromExp (-std::numeric_limits<double>::infinity()), -1.0);
    EXPECT_TRUE (std::isnan (tanhFromExp (std::numeric_limits<double>::quiet_NaN())));
}
