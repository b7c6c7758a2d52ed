// Per-sample cost of the op-amp stage and the input transformer: one sample
// per iteration, so the time column reads nanoseconds per sample (the stage
// in blocks reports it as time_per_sample). The input is a 1 kHz sine at 48 kHz.
#include "bench/BenchCounters.h"
#include "circuit/OpAmpStage.h"
#include "circuit/TransformerModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

using namespace norvwirn;

namespace
{
constexpr double fs = 48000.0;
constexpr size_t blockSize = 4096; // a power of two

std::vector<float> sineBlock (float amplitude)
{
    std::vector<float> block (blockSize);
    for (size_t n = 0; n < blockSize; ++n)
        block[n] = amplitude * static_cast<float> (std::sin (6.283185307179586 * 1000.0 * static_cast<double> (n) / fs));
    return block;
}

template <typename Stage>
void runSamples (benchmark::State& state, Stage& stage, const std::vector<float>& input)
{
    size_t n = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (stage.processSample (input[n]));
        n = (n + 1) & (blockSize - 1);
    }
}
} // namespace

static void BM_OpAmpStageProcessSample (benchmark::State& state)
{
    OpAmpStage stage;
    stage.prepare (fs, state.range (0) != 0, 19.0);
    runSamples (state, stage, sineBlock (2.5f)); // reaches into the clipping region
}

static void BM_TransformerModelProcessSample (benchmark::State& state)
{
    TransformerModel model;
    model.prepare (fs);
    runSamples (state, model, sineBlock (0.5f));
}

// The same in blocks of 32 samples through processBlock; the time is per sample.
static void BM_OpAmpStageProcessBlock (benchmark::State& state)
{
    constexpr int length = 32;
    OpAmpStage stage;
    stage.prepare (fs, state.range (0) != 0, 19.0);
    const auto input = sineBlock (2.5f);
    std::vector<float> block (length);
    size_t n = 0;
    for (auto _ : state)
    {
        std::copy (input.begin() + static_cast<std::ptrdiff_t> (n), input.begin() + static_cast<std::ptrdiff_t> (n + length), block.begin());
        stage.processBlock (block.data(), length);
        benchmark::DoNotOptimize (block.data());
        n = (n + length) & (blockSize - 1);
    }
    reportTimePerSample (state, length);
}

BENCHMARK (BM_OpAmpStageProcessSample)->ArgName ("dcBlock")->Arg (0)->Arg (1);
BENCHMARK (BM_OpAmpStageProcessBlock)->ArgName ("dcBlock")->Arg (0)->Arg (1);
BENCHMARK (BM_TransformerModelProcessSample);

BENCHMARK_MAIN();
