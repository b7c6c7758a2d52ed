#pragma once

#include <cstdint>

// The choices of the gate/expander and of the stereo mode, by their parameter
// index.
enum class GateMode : std::int32_t
{
    off = 0,
    expander = 1,
    gate = 2
};

enum class LinkMode : std::int32_t
{
    dual = 0,
    stereo = 1
};

// The control values of one audio block, read once at the start of the block
// and handed to both channel strips. The member defaults are the parameters'
// own defaults, so a default-constructed snapshot describes a freshly loaded
// plug-in.
struct ParameterSnapshot
{
    float inGain = 20.0f;  // microphone gain, dB
    float lineGain = 0.0f; // line gain, dB
    bool phase = false;
    bool line = true; // true selects the line input; the "Mic/Line C/O" switch is on for the microphone
    bool inPad = false;

    float hpfHz = 31.5f;
    bool hpfOn = false;
    float lpfHz = 18000.0f;
    bool lpfOn = false;

    GateMode gateMode = GateMode::off;
    float gateThr = -10.0f;  // dB
    float gateRange = 40.0f; // dB
    float gateRel = 300.0f;  // ms
    float gateHyst = 2.0f;   // dB
    bool gateFast = false;
    bool gateInv = false;
    bool gateKey = false;
    bool gateThrPull = false;

    bool compOn = false;
    float compThr = 20.0f; // dB
    float compRatio = 4.0f;
    float compRel = 300.0f; // ms; 2900 or more selects the automatic release
    float compMkp = 0.0f;   // dB
    bool compFast = false;
    bool compAuto = true;
    bool compThrPull = false;

    bool eqOn = true;
    bool eqSidechain = false;
    bool eqPreDyn = false;

    float loFreq = 100.0f;
    float loGain = 0.0f;
    bool loShelf = true;
    bool loHiQ = false;

    float m1Freq = 580.0f;
    float m1Gain = 0.0f;
    float m1Q = 1.0f;

    float m2Freq = 3600.0f;
    float m2Gain = 0.0f;
    float m2Q = 1.0f;

    float hiFreq = 7000.0f;
    float hiGain = 0.0f;
    bool hiShelf = true;
    bool hiHiQ = false;

    float fader = 0.0f;   // dB
    float outTrim = 0.0f; // dB
    LinkMode linkMode = LinkMode::dual;
};
