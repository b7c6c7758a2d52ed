// Cold build of the shared circuit tables, as the first plug-in preparation in
// a process runs it. Each case runs once: the first times prepareSharedTables
// (all three builds at once, the wall time the preparing thread waits), the
// others build each table alone on this thread.
#include "circuit/OpAmpTable.h"
#include "circuit/SharedTables.h"
#include "circuit/VcaTableSet.h"

#include <benchmark/benchmark.h>

using namespace norvwirn;

static void BM_PrepareSharedTablesCold (benchmark::State& state)
{
    for (auto _ : state)
        norvwirn::prepareSharedTables();
}

static void BM_OpAmpTableBuild (benchmark::State& state)
{
    for (auto _ : state)
    {
        const OpAmpTable table (static_cast<double> (state.range (0)));
        benchmark::DoNotOptimize (table.integral.data());
    }
}

static void BM_VcaTableSetBuild (benchmark::State& state)
{
    for (auto _ : state)
    {
        const VcaTableSet set;
        benchmark::DoNotOptimize (set.integrals.data());
    }
}

// Registered first: only the first call in a process builds anything.
BENCHMARK (BM_PrepareSharedTablesCold)->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_OpAmpTableBuild)->Arg (16)->Arg (19)->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_VcaTableSetBuild)->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
