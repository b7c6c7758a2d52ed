#include "circuit/OpAmpTable.h"

#include "circuit/OpAmpFollowerCircuit.h"
#include "circuit/TransferCurve.h"

#include <cmath>
#include <utility>

namespace norvwirn
{

namespace
{
    // The follower runs at this rate whatever the host's, warms up at 0 V and is
    // swept at 19.2 V/s, slow enough to follow quasi-statically.
    constexpr double simulationRate = 48000.0;
    constexpr int warmUpSteps = 5000;
    constexpr int quarterSweepSteps = 60000;
} // namespace

OpAmpTable::OpAmpTable (double supplyVolts)
{
    build (supplyVolts);
}

OpAmpTable OpAmpTable::fromDeviation (std::vector<double> deviation)
{
    OpAmpTable result;
    result.table = std::move (deviation);
    result.table.resize (transfer::tableSize, result.table.empty() ? 0.0 : result.table.back());
    result.integral = transfer::integrate (result.table, step);
    return result;
}

const OpAmpTable& OpAmpTable::forSupply (double supplyVolts)
{
    if (supplyVolts < 17.0)
    {
        static const OpAmpTable table16 (16.0);
        return table16;
    }

    if (supplyVolts > 18.5)
    {
        static const OpAmpTable table19 (19.0);
        return table19;
    }

    static const OpAmpTable table18 (18.0);
    return table18;
}

void OpAmpTable::build (double supplyVolts)
{
    auto circuit = makeOpAmpFollowerCircuit (supplyVolts);
    circuit.prepare (simulationRate);
    circuit.solveOperatingPoint();

    const int source = circuit.findComponent ("Vsig");
    const int out = circuit.findNode ("out");

    transfer::SweepBins bins (inputRange, step);

    for (int i = 0; i < warmUpSteps; ++i)
    {
        circuit.setSourceValue (source, 0.0);
        circuit.step();
    }

    // Points where the output runs away (non-finite, or beyond the rails) are
    // dropped; the hold rule of the bin means covers their bins.
    transfer::sweep (inputRange, quarterSweepSteps, [&] (double x)
                     {
        circuit.setSourceValue (source, x);
        circuit.step();
        const double y = circuit.nodeVoltage (out);
        const int bin = bins.binOf (x);

        if (bin >= 0 && std::isfinite (y) && std::abs (y) < supplyVolts + 1.0)
            bins.add (bin, y); });

    auto means = bins.heldMeans (-supplyVolts);
    transfer::makeMonotone (means);
    table = transfer::deviationFromMeans (means, inputRange, step);
    integral = transfer::integrate (table, step);
}

} // namespace norvwirn
