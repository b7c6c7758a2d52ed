// Circuit simulator speed: the op-amp follower stepped along the slow input
// sweep that builds an op-amp transfer table.

#include "circuit/Circuit.h"
#include "circuit/OpAmpFollowerCircuit.h"
#include "circuit/TransferCurve.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{

constexpr double sampleRate = 48000.0;
constexpr double inputRange = 24.0;
constexpr int warmUpSteps = 5000;

// The table builder's input: 0 to +24 V, +24 to -24 V, -24 to +24 V and +24
// to 0 V at 19.2 V/s, each ramp leaving out its end value.
std::vector<double> tableSweep()
{
    std::vector<double> inputs;
    norvwirn::transfer::sweep (inputRange, 60000, [&inputs] (double x)
                               { inputs.push_back (x); });
    return inputs;
}

const std::vector<double>& sweep()
{
    static const std::vector<double> inputs = tableSweep();
    return inputs;
}

// One benchmark iteration is one circuit step; a run covers the whole sweep
// once, so the time per iteration is the mean time of a step of a table build.
void BM_OpAmpFollowerSweepStep (benchmark::State& state)
{
    const double supplyVolts = static_cast<double> (state.range (0));
    wirn::Circuit circuit = norvwirn::makeOpAmpFollowerCircuit (supplyVolts);
    circuit.prepare (sampleRate);
    circuit.solveOperatingPoint();
    for (int i = 0; i < warmUpSteps; ++i)
        circuit.step();

    const int source = circuit.findComponent ("Vsig");
    const int out = circuit.findNode ("out");
    const std::vector<double>& inputs = sweep();
    size_t position = 0;
    long newtonIterations = 0;

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        circuit.setSourceValue (source, inputs[position]);
        circuit.step();
        benchmark::DoNotOptimize (circuit.nodeVoltage (out));
        newtonIterations += circuit.lastNewtonIterations();
        if (++position == inputs.size())
            position = 0;
    }

    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    const auto steps = static_cast<double> (state.iterations());
    state.counters["ns_per_step"] = elapsed.count() / steps;
    state.counters["newton_iterations_per_step"] = static_cast<double> (newtonIterations) / steps;
}

BENCHMARK (BM_OpAmpFollowerSweepStep)
    ->Arg (19)
    ->Arg (16)
    ->Iterations (360000)
    ->Unit (benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
