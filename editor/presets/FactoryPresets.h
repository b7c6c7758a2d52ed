#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace norvtolm
{
// One parameter's value in a factory preset, in the parameter's own units.
struct PresetValue
{
    const char* parameterId;
    float value;
};

// A built-in starting point. Applying one first returns every parameter to its
// default, so a factory preset gives the same settings whatever was set before.
struct FactoryPreset
{
    juce::String name;
    std::vector<PresetValue> values;
};

// The factory presets, in menu order.
const std::vector<FactoryPreset>& factoryPresets();
}
