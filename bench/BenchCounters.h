#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

// Reports the samples processed and the time per sample, for this many
// samples in each iteration.
inline void reportTimePerSample (benchmark::State& state, std::size_t samplesPerIteration)
{
    const auto samples = static_cast<std::int64_t> (state.iterations() * samplesPerIteration);
    state.SetItemsProcessed (samples);
    state.counters["time_per_sample"] =
        benchmark::Counter (static_cast<double> (samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
