#include "processor/ParameterSnapshotReader.h"

#include "processor/ParameterIds.h"

namespace
{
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
    using S = ParameterSnapshot;

    const auto bindPlain = [&] (const char* id, float S::*field)
    { plainValues.push_back ({ state.getRawParameterValue (id), field }); };
    const auto bindSwitch = [&] (const char* id, bool S::*field)
    { switches.push_back ({ state.getRawParameterValue (id), field }); };

    bindPlain (ParameterIds::inGain, &S::inGain);
    bindPlain (ParameterIds::lineGain, &S::lineGain);
    bindSwitch (ParameterIds::phase, &S::phase);
    bindSwitch (ParameterIds::inPad, &S::inPad);
    bindPlain (ParameterIds::hpfHz, &S::hpfHz);
    bindSwitch (ParameterIds::hpfOn, &S::hpfOn);
    bindPlain (ParameterIds::lpfHz, &S::lpfHz);
    bindSwitch (ParameterIds::lpfOn, &S::lpfOn);
    bindPlain (ParameterIds::gateThr, &S::gateThr);
    bindPlain (ParameterIds::gateRange, &S::gateRange);
    bindPlain (ParameterIds::gateRel, &S::gateRel);
    bindPlain (ParameterIds::gateHyst, &S::gateHyst);
    bindSwitch (ParameterIds::gateFast, &S::gateFast);
    bindSwitch (ParameterIds::gateInv, &S::gateInv);
    bindSwitch (ParameterIds::gateKey, &S::gateKey);
    bindSwitch (ParameterIds::gateThrPull, &S::gateThrPull);
    bindSwitch (ParameterIds::compOn, &S::compOn);
    bindPlain (ParameterIds::compThr, &S::compThr);
    bindPlain (ParameterIds::compRatio, &S::compRatio);
    bindPlain (ParameterIds::compRel, &S::compRel);
    bindPlain (ParameterIds::compMkp, &S::compMkp);
    bindSwitch (ParameterIds::compFast, &S::compFast);
    bindSwitch (ParameterIds::compAuto, &S::compAuto);
    bindSwitch (ParameterIds::compThrPull, &S::compThrPull);
    bindSwitch (ParameterIds::eqOn, &S::eqOn);
    bindSwitch (ParameterIds::eqSidechain, &S::eqSidechain);
    bindSwitch (ParameterIds::eqPreDyn, &S::eqPreDyn);
    bindPlain (ParameterIds::loFreq, &S::loFreq);
    bindPlain (ParameterIds::loGain, &S::loGain);
    bindSwitch (ParameterIds::loShelf, &S::loShelf);
    bindSwitch (ParameterIds::loHiQ, &S::loHiQ);
    bindPlain (ParameterIds::m1Freq, &S::m1Freq);
    bindPlain (ParameterIds::m1Gain, &S::m1Gain);
    bindPlain (ParameterIds::m1Q, &S::m1Q);
    bindPlain (ParameterIds::m2Freq, &S::m2Freq);
    bindPlain (ParameterIds::m2Gain, &S::m2Gain);
    bindPlain (ParameterIds::m2Q, &S::m2Q);
    bindPlain (ParameterIds::hiFreq, &S::hiFreq);
    bindPlain (ParameterIds::hiGain, &S::hiGain);
    bindSwitch (ParameterIds::hiShelf, &S::hiShelf);
    bindSwitch (ParameterIds::hiHiQ, &S::hiHiQ);
    bindPlain (ParameterIds::fader, &S::fader);
    bindPlain (ParameterIds::outTrim, &S::outTrim);
}

ParameterSnapshot ParameterSnapshotReader::read() const noexcept
{
    ParameterSnapshot snapshot;

    for (const auto& b : plainValues)
        snapshot.*b.field = b.value->load();

    for (const auto& b : switches)
        snapshot.*b.field = isOn (b.value);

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
