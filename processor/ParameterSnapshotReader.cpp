/*
 * The constructor resolves every parameter's pointer once, from the field tables and the four IDs
 * that are read on their own. read() then fills a fresh snapshot with one atomic load per
 * parameter, with no ID lookups, and processBlock calls it every block. read() dereferences every
 * pointer without checking it, so each ID must exist in the layout the state was built with.
 */
#include "processor/ParameterSnapshotReader.h"

#include "processor/ParameterSnapshotFields.h"

namespace
{
// A switch counts as on only strictly above 0.5, so a value of exactly 0.5 reads as off.
bool isOn (const std::atomic<float>* value) noexcept
{
    return value->load() > 0.5f;
}

// A choice parameter's value is its index, which the enums of the choices share.
template <typename Choice>
Choice choiceOf (const std::atomic<float>* value) noexcept
{
    return static_cast<Choice> (static_cast<std::int32_t> (value->load())); // truncated toward zero
}
}

ParameterSnapshotReader::ParameterSnapshotReader (juce::AudioProcessorValueTreeState& state)
    : micLineSwitch (state.getRawParameterValue (ParameterIds::inLine)),
      forceMonoSwitch (state.getRawParameterValue (ParameterIds::forceMono)),
      gateModeChoice (state.getRawParameterValue (ParameterIds::gateMode)),
      linkModeChoice (state.getRawParameterValue (ParameterIds::linkMode))
{
    for (const auto& f : plainSnapshotFields)
        plainValues.push_back ({ state.getRawParameterValue (f.parameterId), f.field });

    for (const auto& f : switchSnapshotFields)
        switches.push_back ({ state.getRawParameterValue (f.parameterId), f.field });
}

ParameterSnapshot ParameterSnapshotReader::read() const noexcept
{
    ParameterSnapshot snapshot;

    for (const auto& b : plainValues)
        snapshot.*b.field = b.value->load();

    for (const auto& b : switches)
        snapshot.*b.field = isOn (b.value);

    // These casts rely on the layout's choice order (Off, Expander, Gate and Dual, Stereo)
    // matching the order of the enumerators.
    snapshot.gateMode = choiceOf<GateMode> (gateModeChoice);
    snapshot.linkMode = choiceOf<LinkMode> (linkModeChoice);

    // The "Mic/Line C/O" switch is on for the microphone path.
    snapshot.line = ! isOn (micLineSwitch);
    return snapshot;
}

bool ParameterSnapshotReader::forceMono() const noexcept
{
    return isOn (forceMonoSwitch);
}
