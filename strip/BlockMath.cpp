#include "strip/BlockMath.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace blockmath
{

namespace
{
    // Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 to the nearest
    // integer, and leaves that integer in the low bits of the sum. This and every
    // error bound below rely on IEEE arithmetic as written: never build this file
    // with fast-math, which would fold the two operations away.
    constexpr double roundingShift = 6755399441055744.0;

    double nearestInteger (double x) noexcept { return (x + roundingShift) - roundingShift; }

    // Term i of the next round of Estrin's scheme: t[2i] + t[2i + 1] x, or t[2i]
    // alone at the end of an odd count.
    template <std::size_t i, std::size_t size>
    double pairedTerm (const std::array<double, size>& t, double x) noexcept
    {
        if constexpr (2 * i + 1 < size)
            return t[2 * i] + t[2 * i + 1] * x;
        else
            return t[2 * i];
    }

    template <std::size_t size, std::size_t... i>
    std::array<double, sizeof...(i)> pairedTerms (const std::array<double, size>& t, double x,
                                                  std::index_sequence<i...>) noexcept
    {
        return { pairedTerm<i> (t, x)... };
    }

    // c[0] + c[1] x + c[2] x^2 + ... by Estrin's scheme: neighbouring terms in
    // pairs, then pairs of pairs in x^2, x^4, and so on. Its chain of dependent
    // operations is much shorter than Horner's, which matters where a block holds
    // a single value; the recursion unrolls completely at compile time.
    template <std::size_t size>
    double polynomial (const std::array<double, size>& c, double x) noexcept
    {
        if constexpr (size == 1)
            return c[0];
        else
            return polynomial (pairedTerms (c, x, std::make_index_sequence<(size + 1) / 2> {}), x * x);
    }

    // The coefficients below were fitted in extended precision (Chebyshev); the
    // relative error of each polynomial with these doubles is given beside it.

    // sin r / r in r^2 for |r| <= pi/2: 2e-16.
    constexpr std::array<double, 8> sineOverAngle {
        0.9999999999999999,
        -0.16666666666666072,
        0.008333333333282726,
        -0.00019841269824853736,
        2.7557316608034622e-06,
        -2.5051881879351066e-08,
        1.6048166167666442e-10,
        -7.374360691567403e-13,
    };

    // 2^f for |f| <= 1/2: 3e-17.
    constexpr std::array<double, 12> powerOfTwo {
        1.0,
        0.6931471805599453,
        0.2402265069591016,
        0.055504108664821625,
        0.00961812910758719,
        0.0013333558146406436,
        0.00015403530463808858,
        1.5252733841601815e-05,
        1.3215432492460394e-06,
        1.0178057064573359e-07,
        7.074202020682214e-09,
        4.455822025014915e-10,
    };

    // atanh s / s in s^2 for |s| <= (sqrt 2 - 1) / (sqrt 2 + 1): 3e-18.
    constexpr std::array<double, 8> atanhOverArgument {
        1.0,
        0.33333333333333826,
        0.19999999999650955,
        0.1428571438036914,
        0.11111098523202137,
        0.09091816120808513,
        0.0765625655736915,
        0.07404933786156531,
    };

    // pi split into a head of 33 significant bits, so that k times the head is
    // exact for every k the angle range allows, and the rest.
    constexpr double piHead = 3.1415926534682512;
    constexpr double piTail = 1.2154201013012384e-10;
    constexpr double inversePi = 0.3183098861837907;

    constexpr double log2Of10 = 3.321928094887362;
    constexpr double log10Of2 = 0.3010299956639812;
    constexpr double twoLog10OfE = 0.8685889638065036; // 2 / ln 10

    // The same bits read as another type of the same size.
    template <typename To, typename From>
    To bitCast (From from) noexcept
    {
        static_assert (sizeof (To) == sizeof (From));
        To to;
        std::memcpy (&to, &from, sizeof to);
        return to;
    }
} // namespace

void sinesOf (const float* angles, float* sines, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const double x = angles[i];

        // sin x = (-1)^k sin(x - k pi), with k the integer nearest x / pi, so
        // that |x - k pi| <= pi/2. Near a multiple of pi the head's
        // subtraction is exact and the tail adds the rest. The sign comes
        // from the parity of k, p = k - 2 round(k / 2) in {-1, 0, 1}.
        const double k = nearestInteger (x * inversePi);
        const double r = (x - k * piHead) - k * piTail;
        const double p = k - 2.0 * nearestInteger (k * 0.5);
        const double sign = 1.0 - 2.0 * (p * p);

        sines[i] = static_cast<float> (sign * r * polynomial (sineOverAngle, r * r));
    }
}

void gainsOf (const float* decibels, float* gains, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // 10^q = 2^(q log2 10) = 2^k 2^f, with k the integer nearest and |f| <= 1/2.
        const double y = static_cast<double> (decibels[i] / 20.0f) * log2Of10;
        const double shifted = y + roundingShift;
        const double f = y - (shifted - roundingShift);

        // 2^k from its exponent bits: k sits in the low bits of shifted.
        const double scale = bitCast<double> ((bitCast<std::uint64_t> (shifted) + 1023u) << 52);

        gains[i] = static_cast<float> (scale * polynomial (powerOfTwo, f));
    }
}

void decibelsOf (const float* magnitudes, float* decibels, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // m = 2^e m1 with m1 in [sqrt 1/2, sqrt 2): the mantissa read as a
        // number in [1, 2), halved when at least sqrt 2 (0x3504f3 is the
        // mantissa of the float nearest sqrt 2, just above it).
        const auto bits = bitCast<std::uint32_t> (magnitudes[i]);
        const std::uint32_t mantissa = bits & 0x7fffffu;
        const std::uint32_t halved = mantissa >= 0x3504f3u ? 1u : 0u;
        const std::uint32_t reducedBits = mantissa | (0x3f800000u - (halved << 23));
        const auto reduced = bitCast<float> (reducedBits);
        const auto exponent = static_cast<std::int32_t> ((bits >> 23) + halved) - 127;

        // ln m1 = 2 atanh s, s = (m1 - 1) / (m1 + 1).
        const double m1 = reduced;
        const double s = (m1 - 1.0) / (m1 + 1.0);
        const double log10Of = exponent * log10Of2 + s * polynomial (atanhOverArgument, s * s) * twoLog10OfE;

        decibels[i] = 20.0f * static_cast<float> (log10Of);
    }
}

} // namespace blockmath
