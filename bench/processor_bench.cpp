// One whole processBlock of 512 stereo samples at 48 kHz with every section of
// the channel in, reported as a real-time factor: seconds of audio per second
// of CPU.
#include "processor/ParameterIds.h"
#include "processor/TolmStripProcessor.h"
#include "tests/support/ParameterMoves.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// Converts the plain value to the parameter's 0 to 1 range and sets it, so the host is notified as
// for a user's move; id must name a parameter of the tree.
void setPlain (TolmStripProcessor& processor, const char* id, float value)
{
    auto* p = processor.apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

void everySectionOn (TolmStripProcessor& processor)
{
    setPlain (processor, ParameterIds::inLine, 1.0f); // microphone path with the transformer
    setPlain (processor, ParameterIds::inGain, 40.0f);
    setPlain (processor, ParameterIds::hpfOn, 1.0f);
    setPlain (processor, ParameterIds::hpfHz, 80.0f);
    setPlain (processor, ParameterIds::lpfOn, 1.0f);
    setPlain (processor, ParameterIds::lpfHz, 12000.0f);
    setPlain (processor, ParameterIds::compOn, 1.0f);
    setPlain (processor, ParameterIds::compThr, 0.0f);
    setPlain (processor, ParameterIds::gateMode, choiceValue (GateMode::expander));
    setPlain (processor, ParameterIds::gateThr, -17.0f);
    setPlain (processor, ParameterIds::loGain, 3.0f);
    setPlain (processor, ParameterIds::m1Gain, -4.0f);
    setPlain (processor, ParameterIds::m2Gain, 5.0f);
    setPlain (processor, ParameterIds::hiGain, 2.0f);
    setPlain (processor, ParameterIds::fader, -3.0f);
    setPlain (processor, ParameterIds::linkMode, choiceValue (LinkMode::stereo));
}

void BM_ProcessBlockEverySectionOn (benchmark::State& state)
{
    TolmStripProcessor processor;
    everySectionOn (processor);
    processor.prepareToPlay (rate, blockSize);

    // processBlock works in place, so each iteration copies the fixed input into the working
    // buffer first and every block processes the same signal.
    juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
    for (int i = 0; i < blockSize; ++i)
    {
        // Two sines of amplitude 0.3 at different rates make the channels differ: 0.021 rad per
        // sample at 48 kHz is 0.021 × 48000 / 2π ≈ 160 Hz, and 0.034 gives ≈ 260 Hz.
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

    // kIsRate divides the seconds of audio by the measured seconds: one 512-sample block is 10.67
    // ms of audio, so blocks of 10 µs each read as a factor of about 1067.
    state.counters["realtime_factor"] = benchmark::Counter ((double) state.iterations() * blockSize / rate, benchmark::Counter::kIsRate);
}

BENCHMARK (BM_ProcessBlockEverySectionOn)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    // Keeps JUCE's message manager up while the benchmark builds processors.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
