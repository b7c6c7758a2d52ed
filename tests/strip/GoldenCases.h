#pragma once

#include "strip/ParameterSnapshot.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// The golden cases of the channel strip: three settings, each changing
// half-way, and the deterministic programme and sidechain key they run on.
// The strip's golden test hashes a pair of strips' output on them; the
// Windows run compares the Windows module's output on them with the Linux
// module's.
namespace golden
{
inline constexpr double pi = 3.141592653589793;
inline constexpr double seconds = 3.0;
inline constexpr int blockSize = 256;

// The programme of one channel: a tone swelling between -60 and -6 dBFS, an
// overload burst, digital silence, noise, one NaN and one infinity, then a
// quiet tone again.
inline float programme (std::int64_t i, double rate, double toneHz, std::uint32_t& noiseState)
{
    const double t = static_cast<double> (i) / rate;
    if (t >= 1.4 && t < 1.8)
        return 0.0f;

    const auto nanAt = static_cast<std::int64_t> (2.5 * rate);
    if (i == nanAt)
        return std::numeric_limits<float>::quiet_NaN();
    if (i == nanAt + 1)
        return std::numeric_limits<float>::infinity();

    const double envelope = std::pow (10.0, (-33.0 + 27.0 * std::sin (2.0 * pi * 0.7 * t)) / 20.0);
    double x = envelope * std::sin (2.0 * pi * toneHz * t);
    if (t >= 1.0 && t < 1.2)
        x = 4.0 * std::sin (2.0 * pi * toneHz * t);
    if (t >= 1.8 && t < 2.4)
    {
        noiseState = noiseState * 1664525u + 1013904223u;
        x += 0.1 * static_cast<double> (static_cast<std::int32_t> (noiseState)) / 2147483648.0;
    }
    return static_cast<float> (x);
}

// Sidechain key: 1 kHz bursts switching at 4 Hz.
inline float keySignal (std::int64_t i, double rate)
{
    const double t = static_cast<double> (i) / rate;
    const bool on = std::fmod (t * 4.0, 1.0) < 0.5;
    return on ? static_cast<float> (0.3 * std::sin (2.0 * pi * 1000.0 * t)) : 0.0f;
}

struct Configuration
{
    const char* name;
    ParameterSnapshot first;  // for the first half
    ParameterSnapshot second; // from half-way on, so that every stage glides to new settings
    bool useKey;
};

// Microphone input, both filters, compressor with automatic release and
// make-up, gate, every EQ band after the dynamics, stereo link.
inline Configuration everythingOn()
{
    ParameterSnapshot s;
    s.line = false;
    s.inGain = 40.0f;
    s.phase = true;
    s.hpfOn = s.lpfOn = true;
    s.hpfHz = 80.0f;
    s.lpfHz = 12000.0f;
    s.compOn = true;
    s.compThr = 0.0f;
    s.compRatio = 4.0f;
    s.compRel = 3000.0f;
    s.gateMode = GateMode::gate;
    s.gateThr = -20.0f;
    s.gateHyst = 3.0f;
    s.loGain = 3.0f;
    s.loShelf = false;
    s.loHiQ = true;
    s.m1Gain = -4.0f;
    s.m1Q = 2.0f;
    s.m2Gain = 5.0f;
    s.hiGain = 2.0f;
    s.fader = -3.0f;
    s.outTrim = 1.0f;
    s.linkMode = LinkMode::stereo;

    ParameterSnapshot later = s;
    later.loGain = -6.0f;
    later.m1Gain = 8.0f;
    later.hiGain = -5.0f;
    later.compThr = -5.0f;
    later.hpfHz = 120.0f;
    return { "everythingOn", s, later, false };
}

// Line input with pad, EQ before the dynamics, a keyed expander that ducks,
// fast compressor with a set release and make-up, unlinked.
inline Configuration lineDucking()
{
    ParameterSnapshot s;
    s.line = true;
    s.lineGain = 6.0f;
    s.inPad = true;
    s.eqPreDyn = true;
    s.gateMode = GateMode::expander;
    s.gateInv = true;
    s.gateKey = true;
    s.gateThr = -15.0f;
    s.compOn = true;
    s.compFast = true;
    s.compRel = 200.0f;
    s.compAuto = false;
    s.compMkp = 4.0f;
    s.compThr = 5.0f;
    s.loGain = -3.0f;
    s.m1Gain = 6.0f;
    s.m2Gain = -2.0f;
    s.hiGain = 4.0f;
    s.hiHiQ = true;
    s.hiShelf = false;

    ParameterSnapshot later = s;
    later.gateInv = false;
    later.gateKey = false;
    later.eqOn = false;
    return { "lineDucking", s, later, true };
}

// Hot microphone input, EQ in the detector path only, fast gate, limiting
// compressor with pulled thresholds, stereo link; switches to the line input
// half-way.
inline Configuration sidechainEq()
{
    ParameterSnapshot s;
    s.line = false;
    s.inGain = 55.0f;
    s.eqSidechain = true;
    s.gateMode = GateMode::gate;
    s.gateFast = true;
    s.gateThrPull = true;
    s.compOn = true;
    s.compThrPull = true;
    s.compRatio = 20.0f;
    s.compRel = 50.0f;
    s.loGain = 10.0f;
    s.hiGain = -8.0f;
    s.m2Freq = 9000.0f;
    s.m2Gain = 12.0f;
    s.m2Q = 0.4f;
    s.linkMode = LinkMode::stereo;

    ParameterSnapshot later = s;
    later.line = true;
    later.lineGain = 10.0f;
    return { "sidechainEq", s, later, false };
}

// Every configuration, each run at both rates.
inline std::vector<Configuration> configurations()
{
    return { everythingOn(), lineDucking(), sidechainEq() };
}

inline constexpr double rates[] { 44100.0, 96000.0 };
} // namespace golden
