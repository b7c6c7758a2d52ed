/*
 * Turns one equaliser band's settings into normalised biquad coefficients. designBand bypasses
 * near-zero gains and widens the Q with the gain through effectiveQ. Shelves go straight to the
 * cookbook shelf formulas. Peaks try the prescribed-Nyquist design, then the matched design, then
 * the cookbook peak, which always yields coefficients. The two optional designs guard their
 * divisions and square roots and reject non-finite results, so these guards decide which design a
 * peak gets.
 */
#include "strip/EqBandDesign.h"

#include "strip/Levels.h"

#include <algorithm>
#include <cmath>

namespace eqdesign
{

namespace
{
    constexpr float bypassBelowDb = 0.001f;
    constexpr double minimumQ = 0.2;
    // Magnitude below which a divisor of the prescribed-Nyquist design counts as zero.
    constexpr double tiny = 1e-18;

    /** Centre or corner frequency kept just below the Nyquist frequency. */
    double limitedFrequency (double frequency, double rate) noexcept
    {
        // Keeps w0 below pi; at a 96 kHz rate a 50 kHz setting becomes 47.04 kHz.
        return std::min (0.49 * rate, frequency);
    }

    bool allFinite (const BiquadCoefficients& c) noexcept
    {
        return std::isfinite (c.b0) && std::isfinite (c.b1) && std::isfinite (c.b2)
               && std::isfinite (c.a1) && std::isfinite (c.a2);
    }

    // Dividing by a0 leaves an implicit leading denominator coefficient of 1, which is why the
    // struct holds only five values.
    BiquadCoefficients normalised (double b0, double b1, double b2, double a0, double a1, double a2) noexcept
    {
        return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
    }

    /** The quantities shared by the cookbook designs. */
    struct CookbookTerms
    {
        double A;     // square root of the linear gain
        double c;     // cos w0
        double alpha; // sin w0 / (2 Q)

        // A = 10^(gainDb / 40), so +6 dB gives about 1.41; the frequency is limited as in
        // limitedFrequency, but in float.
        CookbookTerms (float gainDb, double qe, float frequency, double rate) noexcept
            : A (std::pow (10.0, gainDb / 40.0))
        {
            const float f0 = std::min (0.49f * static_cast<float> (rate), frequency);
            const double w0 = levels::twoPi * f0 / rate;
            c = std::cos (w0);
            alpha = std::sin (w0) / (2.0 * qe);
        }

        // The shelf term 2 sqrt(A) alpha, used in place of alpha by both shelves.
        double beta() const noexcept { return 2.0 * std::sqrt (A) * alpha; }
    };
} // namespace

double effectiveQ (float gainDb, float q, float qPerGain) noexcept
{
    // Example: -9 dB, qPerGain 0.7 and Q 2 give a growth of 6.3, a factor of 1.35 and qe 2.7.
    const float growth = std::abs (gainDb) * qPerGain;
    return std::max (minimumQ, (1.0 + growth / 18.0) * q);
}

std::optional<BiquadCoefficients> prescribedNyquistPeak (double G, double qe, double frequency, double rate) noexcept
{
    const double f0 = limitedFrequency (frequency, rate);
    const double r = (rate / 2.0) / f0;
    const double sqrtG = std::sqrt (G);
    const double detuneSquared = (1.0 - r * r) * (1.0 - r * r);
    const double boostTerm = r * sqrtG / qe;
    const double cutTerm = r / (sqrtG * qe);
    // G1 is the analog prototype's gain at the Nyquist frequency. At 0.49 times the rate r is near
    // 1, the detune term vanishes and G1 approaches G; far below Nyquist the detune term dominates
    // and G1 approaches 1.
    const double G1 = std::sqrt ((detuneSquared + boostTerm * boostTerm) / (detuneSquared + cutTerm * cutTerm));

    // Band edges at GB^2 = G, i.e. at half the gain in dB.
    const double w0 = levels::twoPi * f0 / rate;
    const double dw = w0 / qe;

    const double F11 = G - G1 * G1;
    const double G00 = G * G - 1.0;
    // G00 is zero only at unity gain, and F11 is zero when G1 squared equals G; both are divisors
    // below.
    if (F11 == 0.0 || G00 == 0.0)
        return std::nullopt;

    const double u = (G - 1.0) / F11;
    const double v = (G * G - G1 * G1) / G00;
    // A negative u or v would make the band-edge square roots imaginary, so the design does not
    // exist.
    if (u <= 0.0 || v <= 0.0)
        return std::nullopt;

    const double t = std::tan (w0 / 2.0);
    const double W2 = std::sqrt (v) * t * t;
    const double DW = (1.0 + std::sqrt (u) * W2) * std::tan (dw / 2.0);

    // u > 0 and v > 0 make both products under the square roots positive.
    const double F = std::abs (G * G - G);
    // F shrinks towards zero as the gain approaches 0 dB, and A and B divide by it.
    if (F < tiny)
        return std::nullopt;

    const double C = std::abs (F11) * DW * DW - 2.0 * W2 * (std::abs (G - G1) - std::sqrt ((G - 1.0) * F11));
    const double D = 2.0 * W2 * (std::abs (G * G - G1) - std::sqrt ((G * G - G1 * G1) * G00));

    // The radicands of A and B must not be negative.
    if (C + D < 0.0)
        return std::nullopt;
    const double A = std::sqrt ((C + D) / F);

    if (G * G * C + G * D < 0.0)
        return std::nullopt;
    const double B = std::sqrt ((G * G * C + G * D) / F);

    // N is the common divisor that makes the leading denominator coefficient 1.
    const double N = 1.0 + W2 + A;
    if (std::abs (N) < tiny)
        return std::nullopt;

    const BiquadCoefficients c { (G1 + W2 + B) / N,
                                 -2.0 * (G1 - W2) / N,
                                 (G1 + W2 - B) / N,
                                 -2.0 * (1.0 - W2) / N,
                                 (1.0 + W2 - A) / N };
    if (! allFinite (c))
        return std::nullopt;
    return c;
}

std::optional<BiquadCoefficients> matchedPeak (double G, double qe, double frequency, double rate) noexcept
{
    const double f0 = limitedFrequency (frequency, rate);
    const double w0 = levels::twoPi * f0 / rate;
    // zeta is the damping of the prototype's poles; 12 dB (G about 4) with qe 1 gives 0.25. Above
    // 1 the poles are real, hence the cosh branch.
    const double zeta = 1.0 / (2.0 * std::sqrt (G) * qe);

    const double decay = std::exp (-zeta * w0);
    const double a1 = zeta <= 1.0 ? -2.0 * decay * std::cos (std::sqrt (1.0 - zeta * zeta) * w0)
                                  : -2.0 * decay * std::cosh (std::sqrt (zeta * zeta - 1.0) * w0);
    const double a2 = std::exp (-2.0 * zeta * w0);

    const double s = std::sin (w0 / 2.0);
    const double phi1 = s * s;
    const double phi0 = 1.0 - phi1;
    // phi1 is tiny at very low centre frequencies, and B2 divides by its square.
    if (phi1 < 1e-12)
        return std::nullopt;

    const double A0 = (1.0 + a1 + a2) * (1.0 + a1 + a2);
    const double A1 = (1.0 - a1 + a2) * (1.0 - a1 + a2);
    const double A2 = -4.0 * a2;

    const double R1 = G * G * (A0 * phi0 + A1 * phi1 + A2 * 4.0 * phi0 * phi1);
    const double R2 = G * G * (A1 - A0 + 4.0 * (phi0 - phi1) * A2);

    const double B0 = A0;
    // B0 = A0 keeps the DC gain at unity; B2 and B1 follow from R1 and R2, which scale the pole
    // terms by G squared.
    const double B2 = (R1 - R2 * phi1 - B0) / (4.0 * phi1 * phi1);
    const double B1 = R2 + B0 + 4.0 * (phi1 - phi0) * B2;
    // A negative B1 leaves no real zeros.
    if (B1 < 0.0)
        return std::nullopt;

    const double W = (std::sqrt (B0) + std::sqrt (B1)) / 2.0;
    if (W * W + B2 < 0.0)
        return std::nullopt;

    const double b0 = (W + std::sqrt (W * W + B2)) / 2.0;
    // b2 divides by b0, so it must stay positive.
    if (b0 <= 1e-12)
        return std::nullopt;

    const BiquadCoefficients c { b0, (std::sqrt (B0) - std::sqrt (B1)) / 2.0, -B2 / (4.0 * b0), a1, a2 };
    if (! allFinite (c))
        return std::nullopt;
    return c;
}

BiquadCoefficients cookbookPeak (float gainDb, double qe, float frequency, double rate) noexcept
{
    const CookbookTerms k (gainDb, qe, frequency, rate);
    // A multiplies alpha in the numerator and divides it in the denominator, so the centre gain is
    // A squared, the linear gain.
    return normalised (1.0 + k.alpha * k.A, -2.0 * k.c, 1.0 - k.alpha * k.A,
                       1.0 + k.alpha / k.A, -2.0 * k.c, 1.0 - k.alpha / k.A);
}

BiquadCoefficients cookbookLowShelf (float gainDb, double qe, float frequency, double rate) noexcept
{
    const CookbookTerms k (gainDb, qe, frequency, rate);
    const double A = k.A, c = k.c, beta = k.beta();
    return normalised (A * ((A + 1.0) - (A - 1.0) * c + beta),
                       2.0 * A * ((A - 1.0) - (A + 1.0) * c),
                       A * ((A + 1.0) - (A - 1.0) * c - beta),
                       (A + 1.0) + (A - 1.0) * c + beta,
                       -2.0 * ((A - 1.0) + (A + 1.0) * c),
                       (A + 1.0) + (A - 1.0) * c - beta);
}

BiquadCoefficients cookbookHighShelf (float gainDb, double qe, float frequency, double rate) noexcept
{
    const CookbookTerms k (gainDb, qe, frequency, rate);
    const double A = k.A, c = k.c, beta = k.beta();
    return normalised (A * ((A + 1.0) + (A - 1.0) * c + beta),
                       -2.0 * A * ((A - 1.0) + (A + 1.0) * c),
                       A * ((A + 1.0) + (A - 1.0) * c - beta),
                       (A + 1.0) - (A - 1.0) * c + beta,
                       2.0 * ((A - 1.0) - (A + 1.0) * c),
                       (A + 1.0) - (A - 1.0) * c - beta);
}

BiquadCoefficients designBand (const EqBand& band, double rate, float qPerGain) noexcept
{
    if (std::abs (band.gainDb) < bypassBelowDb)
        return {};

    const double qe = effectiveQ (band.gainDb, band.q, qPerGain);

    switch (band.type)
    {
        case EqBandType::lowShelf:
            return cookbookLowShelf (band.gainDb, qe, band.frequency, rate);
        case EqBandType::highShelf:
            return cookbookHighShelf (band.gainDb, qe, band.frequency, rate);
        case EqBandType::peak:
            // Shelves return inside the switch; the peak case, and any other type value, falls
            // through to the peak designs below.
            break;
    }

    // Linear amplitude gain in double, so 6 dB gives about 1.995.
    const double G = levels::decibelsToGain (static_cast<double> (band.gainDb));
    if (const auto c = prescribedNyquistPeak (G, qe, band.frequency, rate))
        return *c;
    if (const auto c = matchedPeak (G, qe, band.frequency, rate))
        return *c;
    return cookbookPeak (band.gainDb, qe, band.frequency, rate);
}

} // namespace eqdesign
