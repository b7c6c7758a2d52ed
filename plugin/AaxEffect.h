#pragma once

#include "plugin/AaxHostInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

// The AAX module's own parameter: the host's insert bypass. While it is on, the
// output is the input and the processor does not run. It is not part of the
// saved state: the state blob is the processor's own, the same in every format,
// and the host keeps its bypass with its session.
namespace masterBypass
{
constexpr const char* id = "masterBypass";
constexpr const char* name = "Master Bypass";
}

// The processor as the AAX client layer creates it, both for an instance and
// for the short-lived one that describes the effect.
std::unique_ptr<juce::AudioProcessor> createAaxProcessor();

// NAX_METER_* for a meter category, or -1 for a parameter that is no meter.
int meterKind (juce::AudioProcessorParameter::Category category) noexcept;

// A processor's parameters as the host sees them: the controls, which it sets
// by ID, and the meters, which it only reads. Both keep the processor's order.
struct HostParameters
{
    explicit HostParameters (juce::AudioProcessor& processor);

    juce::RangedAudioParameter* findControl (const char* id) const noexcept;

    std::vector<juce::RangedAudioParameter*> controls;
    std::vector<juce::RangedAudioParameter*> meters;
};

// One effect instance behind the host interface: the processor, its host
// parameters plus Master Bypass, its meters and its state. Arguments are
// checked here; a refused call changes nothing.
class AaxEffect
{
public:
    AaxEffect();

    NaxResult prepare (double sampleRate, int32_t maxFrames, NaxStemPair stems);
    NaxResult process (const NaxAudioBlock& block);

    NaxResult setParameter (const char* id, double normalised);
    NaxResult getParameter (const char* id, double& normalised) const noexcept;

    int32_t getLatency() const noexcept;

    juce::MemoryBlock getState();
    NaxResult setState (const void* data, size_t size);

private:
    NaxResult checkBlock (const NaxAudioBlock& block) const noexcept;
    void writeMeters (const NaxAudioBlock& block) const noexcept;

    std::unique_ptr<juce::AudioProcessor> processor;
    HostParameters parameters;
    std::atomic<bool> bypassed { false };
    juce::MidiBuffer midi;
    int preparedChannels = 0; // 0 until prepared
    int maxFrames = 0;
};
