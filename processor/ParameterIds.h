/*
 * Defines one string constant per parameter, grouped by the strip's stages, and each constant's
 * text matches its name. ParameterLayout passes these strings to the host as parameter IDs. The
 * snapshot-field tables bind them to ParameterSnapshot members, and ParameterSnapshotReader uses
 * them to look up each parameter's atomic value once, at construction. Because the constants are
 * inline constexpr, every translation unit that includes the header shares a single object for
 * each one.
 */
#pragma once

// The identifiers of the plug-in's parameters: the only place they are spelt.
// The host, the saved state, presets and the editor's layout keys all use
// these strings, so none of them may ever change.
namespace ParameterIds
{
// Input stage
inline constexpr const char* inGain = "inGain";
inline constexpr const char* lineGain = "lineGain";
inline constexpr const char* phase = "phase";
// This is registered as the "Mic/Line C/O" switch. The snapshot reader stores its opposite in the
// snapshot's line field, so a value of on selects the microphone path.
inline constexpr const char* inLine = "inLine";
// ParameterSnapshotReader::forceMono reads this on its own, because processBlock uses it to choose
// the routing rather than passing it to a strip.
inline constexpr const char* forceMono = "forceMono";
inline constexpr const char* inPad = "inPad";

// Filters
inline constexpr const char* hpfHz = "hpfHz";
inline constexpr const char* hpfOn = "hpfOn";
inline constexpr const char* lpfHz = "lpfHz";
inline constexpr const char* lpfOn = "lpfOn";

// Gate/expander
inline constexpr const char* gateMode = "gateMode";
inline constexpr const char* gateThr = "gateThr";
inline constexpr const char* gateRange = "gateRange";
inline constexpr const char* gateRel = "gateRel";
inline constexpr const char* gateHyst = "gateHyst";
inline constexpr const char* gateFast = "gateFast";
inline constexpr const char* gateInv = "gateInv";
inline constexpr const char* gateKey = "gateKey";
inline constexpr const char* gateThrPull = "gateThrPull";

// Compressor
inline constexpr const char* compOn = "compOn";
inline constexpr const char* compThr = "compThr";
inline constexpr const char* compRatio = "compRatio";
inline constexpr const char* compRel = "compRel";
inline constexpr const char* compFast = "compFast";
inline constexpr const char* compAuto = "compAuto";
inline constexpr const char* compThrPull = "compThrPull";
inline constexpr const char* compMkp = "compMkp";

// Equaliser
inline constexpr const char* eqOn = "eqOn";
inline constexpr const char* eqSidechain = "eqSidechain";
inline constexpr const char* eqPreDyn = "eqPreDyn";
inline constexpr const char* loFreq = "loFreq";
inline constexpr const char* loGain = "loGain";
inline constexpr const char* loShelf = "loShelf";
inline constexpr const char* loHiQ = "loHiQ";
inline constexpr const char* m1Freq = "m1Freq";
inline constexpr const char* m1Gain = "m1Gain";
inline constexpr const char* m1Q = "m1Q";
inline constexpr const char* m2Freq = "m2Freq";
inline constexpr const char* m2Gain = "m2Gain";
inline constexpr const char* m2Q = "m2Q";
inline constexpr const char* hiFreq = "hiFreq";
inline constexpr const char* hiGain = "hiGain";
inline constexpr const char* hiShelf = "hiShelf";
inline constexpr const char* hiHiQ = "hiHiQ";

// Output
inline constexpr const char* fader = "fader";
inline constexpr const char* outTrim = "outTrim";
// This is a choice whose index is cast to LinkMode. processBlock sets the snapshot's value to 0
// whenever only the left strip runs.
inline constexpr const char* linkMode = "linkMode";

// Read-only meters
inline constexpr const char* grComp = "grComp";
// The processor writes the six meters every block through setValueNotifyingHost. The two
// gain-reduction meters use parameter-ID version 1, and the four level meters below use version 2.
inline constexpr const char* grGate = "grGate";
inline constexpr const char* mInPeak = "mInPeak";
inline constexpr const char* mInRms = "mInRms";
inline constexpr const char* mOutPeak = "mOutPeak";
inline constexpr const char* mOutRms = "mOutRms";
}
