#pragma once

#include "circuit/TransferCurve.h"

#include <vector>

namespace norvwirn
{

/** The transfer curve of a simulated op-amp wired as a unity-gain follower,
    for one supply voltage.

    A transistor-level two-stage op-amp is simulated once, swept slowly across
    +-24 V, and reduced to 8192 points of how far the follower's output departs
    from its input (near 0 across the linear range, growing toward the rails),
    plus the running integral of that curve for antiderivative antialiasing.
    Read-only once built; shared through forSupply.
*/
class OpAmpTable
{
public:
    /** Simulates the follower on a supply of +-supplyVolts and builds the table. */
    explicit OpAmpTable (double supplyVolts);

    /** A table holding the given deviation curve over +-24 V and its
        integral, without simulating anything: for stages that need a known
        curve. A curve of other than 8192 points is cut, or extended with
        its last value. */
    static OpAmpTable fromDeviation (std::vector<double> deviation);

    /** The shared table for a supply voltage: 16 V below 17 V, 19 V above
        18.5 V, 18 V otherwise (NaN included). Each is built on its first
        request; a thread asking while another builds it waits. */
    static const OpAmpTable& forSupply (double supplyVolts);

    /** Linear interpolation in values (table or integral) at input voltage x,
        clamped to the end entries; a NaN input reads the first entry. */
    double lookup (double x, const std::vector<double>& values) const noexcept
    {
        return transfer::lookup (x, values, inputRange, step);
    }

    static constexpr double inputRange = 24.0;                      // half-width of the input range, volts
    static constexpr double step = transfer::binWidth (inputRange); // bin width, volts
    std::vector<double> table;                                      // deviation of the output from the input, volts
    std::vector<double> integral;                                   // running trapezoid integral of table

private:
    OpAmpTable() = default;

    void build (double supplyVolts);
};

} // namespace norvwirn
