#include "processor/ParameterSnapshotReader.h"

namespace
{
bool isOn (const std::atomic<float>* value) noexcept
{
    return value->load() > 0.5f;
}
}

ParameterSnapshotReader::ParameterSnapshotReader (juce::AudioProcessorValueTreeState& state)
    : micLineSwitch (state.getRawParameterValue ("inLine")),
      forceMonoSwitch (state.getRawParameterValue ("forceMono"))
{
    using S = ParameterSnapshot;

    const auto bindPlain = [&] (const char* id, float S::*field)
    { plainValues.push_back ({ state.getRawParameterValue (id), field }); };
    const auto bindSwitch = [&] (const char* id, bool S::*field)
    { switches.push_back ({ state.getRawParameterValue (id), field }); };
    const auto bindChoice = [&] (const char* id, std::int32_t S::*field)
    { choices.push_back ({ state.getRawParameterValue (id), field }); };

    bindPlain ("inGain", &S::inGain);
    bindPlain ("lineGain", &S::lineGain);
    bindSwitch ("phase", &S::phase);
    bindSwitch ("inPad", &S::inPad);
    bindPlain ("hpfHz", &S::hpfHz);
    bindSwitch ("hpfOn", &S::hpfOn);
    bindPlain ("lpfHz", &S::lpfHz);
    bindSwitch ("lpfOn", &S::lpfOn);
    bindChoice ("gateMode", &S::gateMode);
    bindPlain ("gateThr", &S::gateThr);
    bindPlain ("gateRange", &S::gateRange);
    bindPlain ("gateRel", &S::gateRel);
    bindPlain ("gateHyst", &S::gateHyst);
    bindSwitch ("gateFast", &S::gateFast);
    bindSwitch ("gateInv", &S::gateInv);
    bindSwitch ("gateKey", &S::gateKey);
    bindSwitch ("gateThrPull", &S::gateThrPull);
    bindSwitch ("compOn", &S::compOn);
    bindPlain ("compThr", &S::compThr);
    bindPlain ("compRatio", &S::compRatio);
    bindPlain ("compRel", &S::compRel);
    bindPlain ("compMkp", &S::compMkp);
    bindSwitch ("compFast", &S::compFast);
    bindSwitch ("compAuto", &S::compAuto);
    bindSwitch ("compThrPull", &S::compThrPull);
    bindSwitch ("eqOn", &S::eqOn);
    bindSwitch ("eqSidechain", &S::eqSidechain);
    bindSwitch ("eqPreDyn", &S::eqPreDyn);
    bindPlain ("loFreq", &S::loFreq);
    bindPlain ("loGain", &S::loGain);
    bindSwitch ("loShelf", &S::loShelf);
    bindSwitch ("loHiQ", &S::loHiQ);
    bindPlain ("m1Freq", &S::m1Freq);
    bindPlain ("m1Gain", &S::m1Gain);
    bindPlain ("m1Q", &S::m1Q);
    bindPlain ("m2Freq", &S::m2Freq);
    bindPlain ("m2Gain", &S::m2Gain);
    bindPlain ("m2Q", &S::m2Q);
    bindPlain ("hiFreq", &S::hiFreq);
    bindPlain ("hiGain", &S::hiGain);
    bindSwitch ("hiShelf", &S::hiShelf);
    bindSwitch ("hiHiQ", &S::hiHiQ);
    bindPlain ("fader", &S::fader);
    bindPlain ("outTrim", &S::outTrim);
    bindChoice ("linkMode", &S::linkMode);
}

ParameterSnapshot ParameterSnapshotReader::read() const noexcept
{
    ParameterSnapshot snapshot;

    for (const auto& b : plainValues)
        snapshot.*b.field = b.value->load();

    for (const auto& b : switches)
        snapshot.*b.field = isOn (b.value);

    for (const auto& b : choices)
        snapshot.*b.field = (std::int32_t) b.value->load(); // truncated toward zero

    // The "Mic/Line C/O" switch is on for the microphone path.
    snapshot.line = ! isOn (micLineSwitch);
    return snapshot;
}

bool ParameterSnapshotReader::forceMono() const noexcept
{
    return isOn (forceMonoSwitch);
}
