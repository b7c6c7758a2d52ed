#pragma once

/** The five coefficients of a second-order section, a0 normalised to 1. */
struct BiquadCoefficients
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

/** One second-order section in transposed direct form II, in double: its
    coefficients and its two states. A default-constructed section passes its
    input unchanged. */
struct Biquad : BiquadCoefficients
{
    double s1 = 0.0;
    double s2 = 0.0;

    /** Replaces the coefficients and keeps the states, so a running filter
        glides to its new response. */
    void setCoefficients (const BiquadCoefficients& c) noexcept
    {
        static_cast<BiquadCoefficients&> (*this) = c;
    }

    void clearState() noexcept
    {
        s1 = 0.0;
        s2 = 0.0;
    }

    double process (double v) noexcept
    {
        const double y = b0 * v + s1;
        s1 = b1 * v - a1 * y + s2;
        s2 = b2 * v - a2 * y;
        return y;
    }
};
