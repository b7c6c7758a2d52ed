#pragma once

#include <algorithm>
#include <cmath>

namespace norvwirn
{

/** tanh z through the double-precision exponential: (e^2z - 1) / (e^2z + 1).
    For |z| >= 0.05, where e^2z - 1 cancels little, it is within a few
    double-precision ulps of the exact value, far below the resolution of a
    float, and it runs about twice as fast as the single-precision library
    tanh. Beyond +-20 the result is +-1 to double precision, so the argument
    is limited there and the exponential cannot overflow; NaN stays NaN. */
inline double tanhFromExp (double z) noexcept
{
    const double e = std::exp (2.0 * std::clamp (z, -20.0, 20.0));
    return (e - 1.0) / (e + 1.0);
}

} // namespace norvwirn
