#pragma once

#include "circuit/TransferCurve.h"

#include <array>
#include <vector>

namespace norvwirn
{

/** The VCA's colour at six gain reductions.

    The transistor VCA is driven through slow sweeps at each level, harder the
    more gain reduction the level stands for, and each sweep is kept as an
    8192-point table of how far the VCA's output departs from its input over
    +-8 (sample units, 1.0 = full scale), with the table's running integral
    for antiderivative antialiasing. One shared, read-only set per process.
*/
class VcaTableSet
{
public:
    static constexpr int levelCount = 6;

    /** Simulates the VCA at every level and builds the tables. */
    VcaTableSet();

    /** The shared set, built on the first call; a thread calling while
        another builds it waits. */
    static const VcaTableSet& instance();

    /** Linear interpolation in values (one of tables or integrals) at x,
        clamped to the end entries; a NaN input reads the first entry. */
    double lookup (double x, const std::vector<double>& values) const noexcept
    {
        return transfer::lookup (x, values, inputRange, step);
    }

    static constexpr double inputRange = 8.0;                                                      // half-width of the input range, sample units
    static constexpr double step = transfer::binWidth (inputRange);                                // bin width
    static constexpr std::array<double, levelCount> levelsDb { 0.0, 5.0, 10.0, 15.0, 20.0, 24.0 }; // gain reductions, ascending
    std::array<std::vector<double>, levelCount> tables;                                            // deviation of the output from the input
    std::array<std::vector<double>, levelCount> integrals;                                         // running trapezoid integrals of tables

private:
    void build();
};

} // namespace norvwirn
