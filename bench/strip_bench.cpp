// ns per sample of a channel strip at 48 kHz, with every section of the
// channel in and with everything out: one sample at a time through
// processSample, in host blocks through processBlock, and as a linked stereo
// pair through processPairBlock.
#include "bench/BenchCounters.h"
#include "strip/ChannelStrip.h"

#include <benchmark/benchmark.h>

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
ParameterSnapshot everythingOn()
{
    ParameterSnapshot s;
    s.line = false; // microphone path with the transformer
    s.inGain = 40.0f;
    s.hpfOn = true;
    s.hpfHz = 80.0f;
    s.lpfOn = true;
    s.lpfHz = 12000.0f;
    s.compOn = true;
    s.compThr = 0.0f;
    s.compRatio = 4.0f;
    s.compRel = 3000.0f; // automatic release
    s.gateMode = GateMode::expander;
    s.gateThr = -20.0f;
    s.loGain = 3.0f;
    s.loShelf = false;
    s.m1Gain = -4.0f;
    s.m2Gain = 5.0f;
    s.hiGain = 2.0f;
    s.fader = -3.0f;
    s.outTrim = 1.0f;
    return s;
}

ParameterSnapshot everythingOff()
{
    ParameterSnapshot s;
    s.eqOn = false;
    return s;
}

// A programme that keeps the dynamics busy: a 220 Hz tone swelling between
// -40 and -6 dBFS every half second.
std::vector<float> programme()
{
    std::vector<float> signal (48000);
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        const double t = static_cast<double> (i) / 48000.0;
        const double envelope = std::pow (10.0, (-23.0 + 17.0 * std::sin (2.0 * 3.141592653589793 * 2.0 * t)) / 20.0);
        signal[i] = static_cast<float> (envelope * std::sin (2.0 * 3.141592653589793 * 220.0 * t));
    }
    return signal;
}

// Flushes denormals to zero for its lifetime, as the audio callback does.
class ScopedFlushToZero
{
public:
    ScopedFlushToZero() { _mm_setcsr (savedCsr | 0x8040u); } // FTZ | DAZ
    ~ScopedFlushToZero() { _mm_setcsr (savedCsr); }

private:
    const unsigned int savedCsr = _mm_getcsr();
};

constexpr std::size_t hostBlockSize = 256;

std::unique_ptr<ChannelStrip> preparedStrip()
{
    auto strip = std::make_unique<ChannelStrip>();
    strip->prepare (48000.0);
    return strip;
}

// One sample at a time through processSample.
void processSample (benchmark::State& state, const ParameterSnapshot& settings)
{
    const ScopedFlushToZero flushToZero;
    auto strip = preparedStrip();
    const auto input = programme();
    std::size_t i = 0;
    for (auto _ : state)
    {
        // A new block every 256 samples, as the host would call it.
        if (i % hostBlockSize == 0)
            strip->setParameters (settings);
        benchmark::DoNotOptimize (strip->processSample (input[i], 0.0f));
        i = i + 1 < input.size() ? i + 1 : 0;
    }
    state.SetItemsProcessed (static_cast<std::int64_t> (state.iterations()));
}

// Copies the host block starting at i from the programme and moves i on,
// back to the start before the programme runs out.
void nextBlock (const std::vector<float>& input, std::size_t& i, std::vector<float>& block)
{
    const auto start = input.begin() + static_cast<std::ptrdiff_t> (i);
    std::copy (start, start + static_cast<std::ptrdiff_t> (hostBlockSize), block.begin());
    i = i + 2 * hostBlockSize <= input.size() ? i + hostBlockSize : 0;
}

// Host blocks of 256 samples through processBlock, as the plug-in runs a mono
// strip; the time is per sample.
void processBlock (benchmark::State& state, const ParameterSnapshot& settings)
{
    const ScopedFlushToZero flushToZero;
    auto strip = preparedStrip();
    const auto input = programme();
    std::vector<float> block (hostBlockSize);
    std::size_t i = 0;
    for (auto _ : state)
    {
        strip->setParameters (settings);
        nextBlock (input, i, block);
        strip->processBlock (block.data(), nullptr, static_cast<int> (hostBlockSize));
        benchmark::DoNotOptimize (block.data());
    }
    reportTimePerSample (state, hostBlockSize);
}

// A linked stereo pair through processPairBlock, as the plug-in runs a stereo
// instance; the time is per sample of one channel. The right channel takes
// the programme a block later than the left.
void processPairBlock (benchmark::State& state, const ParameterSnapshot& settings)
{
    const ScopedFlushToZero flushToZero;
    auto left = preparedStrip();
    auto right = preparedStrip();
    left->partner = right.get();
    right->partner = left.get();
    const auto input = programme();
    ParameterSnapshot linked = settings;
    linked.linkMode = LinkMode::stereo;
    std::vector<float> leftBlock (hostBlockSize), rightBlock (hostBlockSize);
    std::size_t i = 0;
    for (auto _ : state)
    {
        left->setParameters (linked);
        right->setParameters (linked);
        nextBlock (input, i, leftBlock);
        std::size_t j = i;
        nextBlock (input, j, rightBlock);
        ChannelStrip::processPairBlock (*left, *right, leftBlock.data(), rightBlock.data(), nullptr,
                                        static_cast<int> (hostBlockSize));
        benchmark::DoNotOptimize (leftBlock.data());
        benchmark::DoNotOptimize (rightBlock.data());
    }
    reportTimePerSample (state, 2 * hostBlockSize);
}
} // namespace

BENCHMARK_CAPTURE (processSample, everything_on, everythingOn());
BENCHMARK_CAPTURE (processSample, everything_off, everythingOff());
BENCHMARK_CAPTURE (processBlock, everything_on, everythingOn());
BENCHMARK_CAPTURE (processBlock, everything_off, everythingOff());
BENCHMARK_CAPTURE (processPairBlock, everything_on, everythingOn());
BENCHMARK_CAPTURE (processPairBlock, everything_off, everythingOff());

BENCHMARK_MAIN();
