/*
 * Turns a slow sweep into a table. binOf and add gather each output into its input's bin,
 * heldMeans gives one value per bin, deviationFromMeans makes the centred, smoothed deviation
 * curve, and integrate gives its running integral. makeMonotone works in place on any curve.
 */
#include "circuit/TransferCurve.h"

#include <cstddef>

namespace norvwirn::transfer
{

SweepBins::SweepBins (double inputRangeToUse, double stepToUse)
    : inputRange (inputRangeToUse), step (stepToUse), sums (tableSize, 0.0), counts (tableSize, 0)
{
}

int SweepBins::binOf (double x) const noexcept
{
    // Truncation toward zero puts t in (-1, 0) into bin 0, as the bins' own
    // test on the truncated index would.
    const double t = (x + inputRange) / step;
    // With inputRange 24 and step 48/8191, x = 0 gives t = 4095.5, so bin 4095, and x = 24 gives t
    // = 8191, the last bin. A NaN x fails both tests and yields -1.
    return t > -1.0 && t < tableSize ? static_cast<int> (t) : -1;
}

void SweepBins::add (int bin, double y) noexcept
{
    // There is no bounds check, so bin must be one that binOf returned other than -1.
    sums[static_cast<std::size_t> (bin)] += y;
    ++counts[static_cast<std::size_t> (bin)];
}

std::vector<double> SweepBins::heldMeans (double floor) const
{
    std::vector<double> means (tableSize);
    double held = floor;

    for (std::size_t k = 0; k < means.size(); ++k)
    {
        if (counts[k] > 0)
            held = sums[k] / counts[k];

        means[k] = held;
    }

    return means;
}

void makeMonotone (std::vector<double>& curve) noexcept
{
    for (std::size_t k = 1; k < curve.size(); ++k)
        if (curve[k - 1] > curve[k])
            curve[k] = curve[k - 1];
}

std::vector<double> deviationFromMeans (const std::vector<double>& means, double inputRange, double step)
{
    std::vector<double> centred (tableSize);

    for (int k = 0; k < tableSize; ++k)
        centred[static_cast<std::size_t> (k)] = means[static_cast<std::size_t> (k)] - (k * step - inputRange);

    const double centre = lookup (0.0, centred, inputRange, step);

    for (auto& value : centred)
        value -= centre;

    auto smoothed = centred;

    // The loop reads only the unsmoothed copy, so each entry's neighbours are centred values, not
    // already smoothed ones. The weights sum to 16, hence the factor 0.0625.
    for (std::size_t k = 2; k + 2 < tableSize; ++k)
        smoothed[k] = (centred[k - 2] + 4.0 * centred[k - 1] + 6.0 * centred[k] + 4.0 * centred[k + 1] + centred[k + 2]) * 0.0625;

    return smoothed;
}

std::vector<double> integrate (const std::vector<double>& table, double step)
{
    std::vector<double> integral (table.size(), 0.0);

    for (std::size_t k = 1; k < table.size(); ++k)
        integral[k] = integral[k - 1] + (table[k - 1] + table[k]) * 0.5 * step;

    return integral;
}

} // namespace norvwirn::transfer
