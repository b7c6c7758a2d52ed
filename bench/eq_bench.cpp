#include "bench/BenchCounters.h"
#include "strip/EqSection.h"
#include "strip/RandomSources.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
constexpr int blockSize = 512;

/** Deterministic white noise at -20 dBFS: keeps the filters busy without
    clipping the band stages or falling into denormals. */
std::vector<float> noiseBlock()
{
    std::vector<float> block (blockSize);
    std::uint32_t state = 22222u;
    for (auto& x : block)
        x = 0.1f * nextLcgSample (state);
    return block;
}

// state.range (0): 0 runs the block sample by sample, 1 in the section's
// largest blocks.
void runSection (benchmark::State& state, EqSection& eq)
{
    const auto input = noiseBlock();
    std::vector<float> output (input.size());
    const bool inBlocks = state.range (0) != 0;
    for (auto _ : state)
    {
        if (inBlocks)
        {
            for (int i = 0; i < blockSize; i += EqSection::maxBlockSize)
                eq.processBlock (input.data() + i, output.data() + i, std::min (EqSection::maxBlockSize, blockSize - i));
        }
        else
        {
            for (int i = 0; i < blockSize; ++i)
                output[static_cast<std::size_t> (i)] = eq.processSample (input[static_cast<std::size_t> (i)]);
        }
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
    }

    reportTimePerSample (state, blockSize);
}
} // namespace

/** One host sample at 48 kHz with all four bands active. */
static void EqSectionFourBandsActive (benchmark::State& state)
{
    EqSection eq;
    eq.prepare (48000.0);
    eq.setBand (0, { EqBandType::lowShelf, 80.0f, 4.0f, 0.71f });
    eq.setBand (1, { EqBandType::peak, 400.0f, -3.0f, 1.5f });
    eq.setBand (2, { EqBandType::peak, 3000.0f, 5.0f, 1.0f });
    eq.setBand (3, { EqBandType::highShelf, 10000.0f, 2.0f, 0.71f });
    runSection (state, eq);
}
BENCHMARK (EqSectionFourBandsActive)->ArgName ("blocks")->Arg (0)->Arg (1);

/** The same with every band bypassed, for comparison. */
static void EqSectionFlat (benchmark::State& state)
{
    EqSection eq;
    eq.prepare (48000.0);
    runSection (state, eq);
}
BENCHMARK (EqSectionFlat)->ArgName ("blocks")->Arg (0)->Arg (1);

BENCHMARK_MAIN();
