// One whole processBlock of 512 stereo samples at 48 kHz with every section of
// the channel in, reported as a real-time factor: seconds of audio per second
// of CPU.
#include "processor/TolmStripProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

void setPlain (TolmStripProcessor& processor, const char* id, float value)
{
    auto* p = processor.apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

void everySectionOn (TolmStripProcessor& processor)
{
    setPlain (processor, "inLine", 1.0f); // microphone path with the transformer
    setPlain (processor, "inGain", 40.0f);
    setPlain (processor, "hpfOn", 1.0f);
    setPlain (processor, "hpfHz", 80.0f);
    setPlain (processor, "lpfOn", 1.0f);
    setPlain (processor, "lpfHz", 12000.0f);
    setPlain (processor, "compOn", 1.0f);
    setPlain (processor, "compThr", 0.0f);
    setPlain (processor, "gateMode", 1.0f);
    setPlain (processor, "gateThr", -17.0f);
    setPlain (processor, "loGain", 3.0f);
    setPlain (processor, "m1Gain", -4.0f);
    setPlain (processor, "m2Gain", 5.0f);
    setPlain (processor, "hiGain", 2.0f);
    setPlain (processor, "fader", -3.0f);
    setPlain (processor, "linkMode", 1.0f);
}

void BM_ProcessBlockEverySectionOn (benchmark::State& state)
{
    TolmStripProcessor processor;
    everySectionOn (processor);
    processor.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
    for (int i = 0; i < blockSize; ++i)
    {
        input.setSample (0, i, 0.3f * std::sin (0.021f * (float) i));
        input.setSample (1, i, 0.3f * std::sin (0.034f * (float) i));
    }

    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["realtime_factor"] = benchmark::Counter ((double) state.iterations() * blockSize / rate, benchmark::Counter::kIsRate);
}

BENCHMARK (BM_ProcessBlockEverySectionOn)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
