#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <vector>

// Loads the plug-in's built VST3 bundle the way a DAW does, through JUCE's VST3
// hosting, and reads the module's class factory directly for what a host's
// plug-in scanner sees.
namespace vst3host
{
// The bundle in the build tree.
juce::File bundle();

// Why the module does not load: the platform loader's reason for its library,
// or that the library loads but holds no plug-in the host can see.
juce::String loadFailure();

// What the host's scanner lists for the bundle (one entry expected).
juce::OwnedArray<juce::PluginDescription> scan();

// Lets the message thread deliver what a plug-in posts to its host there
// (latency changes, parameter and meter updates), as a DAW's would.
void pumpMessages (int milliseconds = 200);

// A new instance, created as a host creates one; null on failure.
std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate = 48000.0, int blockSize = 512);

struct ClassInfo
{
    juce::String name, category, subCategories, vendor, version, sdkVersion;
};

struct FactoryInfo
{
    juce::String vendor;
    std::vector<ClassInfo> classes;
    bool hasEntryPoints = false; // GetPluginFactory and the platform's entry and exit calls are exported, and the entry call succeeds
};

// Processes one block of the main bus straight through the plug-in's VST3
// audio interface, as a DAW does, and returns what the plug-in reported in
// the block's output parameter changes (its meters): the last value of each,
// by the host's parameter index. Only a prepared instance can process.
std::map<int, double> processReadingOutputParameters (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& mainBus);

// The module's factory, read through the VST3 interfaces themselves.
FactoryInfo readFactory();

// A JUCE host keeps a VST3 plug-in's state as the component's and the
// controller's streams, base64-encoded in XML. These reach the component's
// stream, which begins with the processor's own state blob.
juce::MemoryBlock componentState (const juce::MemoryBlock& hostState);
juce::MemoryBlock hostStateWithComponent (const juce::MemoryBlock& componentState);
}
