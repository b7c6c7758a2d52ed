#pragma once

#include <cstdint>
#include <vector>

namespace norvwirn
{

/** The steps shared by the op-amp and VCA transfer tables: a simulated circuit
    is swept slowly across +-inputRange, its output is averaged into 8192 bins
    spaced step apart, and the bin means become a centred, smoothed table of
    the output's deviation from its input, with its running integral. */
namespace transfer
{

    constexpr int tableSize = 8192;
    constexpr int lastIndex = tableSize - 1;

    /** Bin width for a table spanning +-inputRange. */
    constexpr double binWidth (double inputRange) noexcept { return 2.0 * inputRange / lastIndex; }

    /** Linear interpolation in a table of tableSize values whose entry i belongs
    to the input i * step - inputRange; inputs beyond either end read the end
    entry. A NaN input reads the first entry, so every index stays in range. */
    inline double lookup (double x, const double* values, double inputRange, double step) noexcept
    {
        const double t = (x + inputRange) / step;

        if (! (t > 0.0))
            return values[0];

        if (t >= lastIndex)
            return values[lastIndex];

        const auto i = static_cast<int> (t);
        const double f = t - i;
        return (values[i + 1] - values[i]) * f + values[i];
    }

    inline double lookup (double x, const std::vector<double>& values, double inputRange, double step) noexcept
    {
        return lookup (x, values.data(), inputRange, step);
    }

    /** Calls visit (x) for every point of the four ramps of a sweep, in order:
    0 to +range in quarterSteps points, +range to -range and back in twice as
    many each, then +range to 0. Each ramp stops short of its end value,
    where the next one starts. */
    template <typename Visit>
    void sweep (double range, int quarterSteps, Visit&& visit)
    {
        const auto ramp = [&visit] (double from, double to, int steps)
        {
            for (int i = 0; i < steps; ++i)
                visit (((to - from) * i) / steps + from);
        };

        ramp (0.0, range, quarterSteps);
        ramp (range, -range, 2 * quarterSteps);
        ramp (-range, range, 2 * quarterSteps);
        ramp (range, 0.0, quarterSteps);
    }

    /** Sums and counts of the swept output per input bin. */
    class SweepBins
    {
    public:
        SweepBins (double inputRange, double step);

        /** The bin of input x, or -1 when x lies outside the table. */
        int binOf (double x) const noexcept;

        void add (int bin, double y) noexcept;

        /** Mean output per bin; an empty bin repeats the nearest filled bin
        below it, and empty bins below the first filled one read floor. */
        std::vector<double> heldMeans (double floor) const;

    private:
        double inputRange, step;
        std::vector<double> sums;
        std::vector<std::int32_t> counts;
    };

    /** Raises every entry that lies below its predecessor, so the curve never falls. */
    void makeMonotone (std::vector<double>& curve) noexcept;

    /** Turns bin means into the deviation table: subtracts the identity, centres
    the curve on its value at input 0 and smooths it with the binomial kernel
    [1 4 6 4 1] / 16, leaving the two entries at each end unsmoothed. */
    std::vector<double> deviationFromMeans (const std::vector<double>& means, double inputRange, double step);

    /** Running trapezoid integral of a table; entry 0 is 0. */
    std::vector<double> integrate (const std::vector<double>& table, double step);

} // namespace transfer
} // namespace norvwirn
