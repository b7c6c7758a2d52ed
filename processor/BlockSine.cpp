#include "processor/BlockSine.h"

#include <array>

namespace blocksine
{

namespace
{
// pi split into a head of 33 significant bits, so that k times the head is
// exact for every k the angle range allows, and the rest.
constexpr double piHead = 3.1415926534682512;
constexpr double piTail = 1.2154201013012384e-10;
constexpr double inversePi = 0.3183098861837907;

// Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 to the nearest integer.
constexpr double roundingShift = 6755399441055744.0;

// sin r / r as a polynomial in r^2, fitted over |r| <= pi/2 (Chebyshev, in
// extended precision): relative error about 2e-16 with these doubles.
constexpr std::array<double, 8> sineCoefficients {
    0.9999999999999999,     -0.16666666666666072,    0.008333333333282726, -0.00019841269824853736,
    2.7557316608034622e-06, -2.5051881879351066e-08, 1.6048166167666442e-10, -7.374360691567403e-13,
};

double sineWithinHalfPi(double r) noexcept
{
    const double r2 = r * r;
    double p = sineCoefficients.back();
    for (std::size_t k = sineCoefficients.size() - 1; k-- > 0;)
        p = p * r2 + sineCoefficients[k];
    return r * p;
}
} // namespace

void sinesOf(const float* angles, float* sines, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const double x = angles[i];

        // sin x = (-1)^k sin(x - k pi), with k the integer nearest x / pi, so
        // that |x - k pi| <= pi/2. Near a multiple of pi the head's
        // subtraction is exact and the tail adds the rest. The sign comes
        // from the parity of k, p = k - 2 round(k / 2) in {-1, 0, 1}, without
        // a branch, so the loop runs on vector registers.
        const double k = (x * inversePi + roundingShift) - roundingShift;
        const double r = (x - k * piHead) - k * piTail;
        const double p = k - 2.0 * ((k * 0.5 + roundingShift) - roundingShift);
        const double sign = 1.0 - 2.0 * (p * p);

        sines[i] = static_cast<float>(sign * sineWithinHalfPi(r));
    }
}

} // namespace blocksine
