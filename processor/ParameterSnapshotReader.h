#pragma once

#include "strip/ParameterSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Reads the control parameters into a ParameterSnapshot: one atomic load per
// parameter, through pointers looked up once at construction.
class ParameterSnapshotReader
{
public:
    explicit ParameterSnapshotReader (juce::AudioProcessorValueTreeState& state);

    ParameterSnapshot read() const noexcept;

    // The Force Mono switch, which decides the routing rather than a strip setting.
    bool forceMono() const noexcept;

private:
    template <typename Field>
    struct Binding
    {
        const std::atomic<float>* value;
        Field ParameterSnapshot::*field;
    };

    std::vector<Binding<float>> plainValues;
    std::vector<Binding<bool>> switches;
    const std::atomic<float>* micLineSwitch;
    const std::atomic<float>* forceMonoSwitch;
    const std::atomic<float>* gateModeChoice;
    const std::atomic<float>* linkModeChoice;
};
