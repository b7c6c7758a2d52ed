#pragma once

#include "processor/ParameterIds.h"
#include "strip/ParameterSnapshot.h"

// Which parameter gives which field of a ParameterSnapshot, for the fields
// that take a parameter's value as it is: a plain value, or a switch that is on
// above one half. The microphone/line switch (its field is the opposite), the
// two choices and Force Mono, which routes rather than sets a strip, are read
// on their own.
template <typename Field>
struct SnapshotField
{
    const char* parameterId;
    Field ParameterSnapshot::*field;
};

inline constexpr SnapshotField<float> plainSnapshotFields[] {
    { ParameterIds::inGain, &ParameterSnapshot::inGain },
    { ParameterIds::lineGain, &ParameterSnapshot::lineGain },
    { ParameterIds::hpfHz, &ParameterSnapshot::hpfHz },
    { ParameterIds::lpfHz, &ParameterSnapshot::lpfHz },
    { ParameterIds::gateThr, &ParameterSnapshot::gateThr },
    { ParameterIds::gateRange, &ParameterSnapshot::gateRange },
    { ParameterIds::gateRel, &ParameterSnapshot::gateRel },
    { ParameterIds::gateHyst, &ParameterSnapshot::gateHyst },
    { ParameterIds::compThr, &ParameterSnapshot::compThr },
    { ParameterIds::compRatio, &ParameterSnapshot::compRatio },
    { ParameterIds::compRel, &ParameterSnapshot::compRel },
    { ParameterIds::compMkp, &ParameterSnapshot::compMkp },
    { ParameterIds::loFreq, &ParameterSnapshot::loFreq },
    { ParameterIds::loGain, &ParameterSnapshot::loGain },
    { ParameterIds::m1Freq, &ParameterSnapshot::m1Freq },
    { ParameterIds::m1Gain, &ParameterSnapshot::m1Gain },
    { ParameterIds::m1Q, &ParameterSnapshot::m1Q },
    { ParameterIds::m2Freq, &ParameterSnapshot::m2Freq },
    { ParameterIds::m2Gain, &ParameterSnapshot::m2Gain },
    { ParameterIds::m2Q, &ParameterSnapshot::m2Q },
    { ParameterIds::hiFreq, &ParameterSnapshot::hiFreq },
    { ParameterIds::hiGain, &ParameterSnapshot::hiGain },
    { ParameterIds::fader, &ParameterSnapshot::fader },
    { ParameterIds::outTrim, &ParameterSnapshot::outTrim },
};

inline constexpr SnapshotField<bool> switchSnapshotFields[] {
    { ParameterIds::phase, &ParameterSnapshot::phase },
    { ParameterIds::inPad, &ParameterSnapshot::inPad },
    { ParameterIds::hpfOn, &ParameterSnapshot::hpfOn },
    { ParameterIds::lpfOn, &ParameterSnapshot::lpfOn },
    { ParameterIds::gateFast, &ParameterSnapshot::gateFast },
    { ParameterIds::gateInv, &ParameterSnapshot::gateInv },
    { ParameterIds::gateKey, &ParameterSnapshot::gateKey },
    { ParameterIds::gateThrPull, &ParameterSnapshot::gateThrPull },
    { ParameterIds::compOn, &ParameterSnapshot::compOn },
    { ParameterIds::compFast, &ParameterSnapshot::compFast },
    { ParameterIds::compAuto, &ParameterSnapshot::compAuto },
    { ParameterIds::compThrPull, &ParameterSnapshot::compThrPull },
    { ParameterIds::eqOn, &ParameterSnapshot::eqOn },
    { ParameterIds::eqSidechain, &ParameterSnapshot::eqSidechain },
    { ParameterIds::eqPreDyn, &ParameterSnapshot::eqPreDyn },
    { ParameterIds::loShelf, &ParameterSnapshot::loShelf },
    { ParameterIds::loHiQ, &ParameterSnapshot::loHiQ },
    { ParameterIds::hiShelf, &ParameterSnapshot::hiShelf },
    { ParameterIds::hiHiQ, &ParameterSnapshot::hiHiQ },
};
