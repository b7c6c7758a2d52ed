#include "circuit/VcaTableSet.h"

#include "circuit/CircuitStage.h"
#include "circuit/TransferCurve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace norvwirn
{

namespace
{
    constexpr double simulationRate = 48000.0;
    constexpr int warmUpSamples = 4000;
    constexpr int quarterSweepSamples = 30000;
    constexpr double flushLevel = 1e-25;
    constexpr float maximumDriveDb = 24.0f;
} // namespace

VcaTableSet::VcaTableSet()
{
    build();
}

const VcaTableSet& VcaTableSet::instance()
{
    static const VcaTableSet set;
    return set;
}

void VcaTableSet::build()
{
    WirnVca vca;
    vca.prepare (simulationRate);
    vca.dcBlock = false;

    // The circuit's state carries over from one level to the next.
    for (std::size_t level = 0; level < levelsDb.size(); ++level)
    {
        // Each level drives the pair harder and divides the output by the same drive.
        const auto gainDb = static_cast<float> (-levelsDb[level]);
        const double drive = 1.0 + std::min (maximumDriveDb, std::abs (gainDb)) * WirnVca::drivePerDb;
        const double outputScale = vca.makeupGain / drive;

        const auto drivenSample = [&] (double x)
        {
            vca.inputGain = drive;
            vca.outputScale = outputScale;
            return vca.processSample (x) * outputScale;
        };

        for (int i = 0; i < warmUpSamples; ++i)
            drivenSample (0.0);

        transfer::SweepBins bins (inputRange, step);

        transfer::sweep (inputRange, quarterSweepSamples, [&] (double x)
                         {
            double y = drivenSample (static_cast<float> (x));

            // A runaway output counts as 0; one beyond the float range is dropped.
            if (! std::isfinite (y) || std::abs (y) < flushLevel)
                y = 0.0;

            const int bin = bins.binOf (x);
            if (bin >= 0 && std::abs (y) <= std::numeric_limits<float>::max())
                bins.add (bin, static_cast<float> (y)); });

        const auto means = bins.heldMeans (0.0);
        tables[level] = transfer::deviationFromMeans (means, inputRange, step);
        integrals[level] = transfer::integrate (tables[level], step);
    }
}

} // namespace norvwirn
