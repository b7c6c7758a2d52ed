#include "processor/TolmStripProcessor.h"

// Programs that run the processor without its window (its tests, the
// fuzzers, the benchmarks) assemble it with no window: the plug-in modules
// define createEditor with the real one.
juce::AudioProcessorEditor* TolmStripProcessor::createEditor()
{
    return nullptr;
}
