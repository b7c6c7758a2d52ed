#pragma once

#include <cstddef>
#include <optional>

// JUCE's VST3 client layer saves the plug-in's state followed by a trailer of
// its own: eight zero bytes, a private section (a value tree holding the bypass
// of the parameter the layer adds), the section's size as a little-endian
// 64-bit integer, and the section's name. The layer copy this build compiles
// reads a state from the host through this, by known bytes alone: a size that
// does not fit makes only the trailer ignored, and the bypass is taken only
// from a section that is byte for byte one JUCE writes. No count in the state
// is trusted, and nothing is allocated. Plain C++, so that the layer's copy,
// a test and a fuzzer can all use it.
namespace vst3trailer
{
// The section's type, which also ends the trailer, and its one property.
inline constexpr char sectionName[] = "JUCEPrivateData";
inline constexpr char bypassName[] = "Bypass";

struct StateParts
{
    std::size_t pluginStateSize = 0; // the leading bytes that are the plug-in's own state
    std::optional<bool> bypass;      // the bypass saved in a section of exactly JUCE's form
};

// The parts of a state as the layer is given it; a negative size holds nothing.
StateParts split (const void* state, int size) noexcept;
}
