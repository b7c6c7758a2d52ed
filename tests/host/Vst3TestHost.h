#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Loads the plug-in's built VST3 bundle the way a DAW does, through JUCE's VST3
// hosting, and reads the module's class factory directly for what a host's
// plug-in scanner sees.
namespace vst3host
{
    // The bundle in the build tree.
    juce::File bundle();

    // What the host's scanner lists for the bundle (one entry expected).
    juce::OwnedArray<juce::PluginDescription> scan();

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
        bool hasEntryPoints = false;   // ModuleEntry, ModuleExit and GetPluginFactory are exported
    };

    // The module's factory, read through the VST3 interfaces themselves.
    FactoryInfo readFactory();
}
