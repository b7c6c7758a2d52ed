/*
 * Holds the editor's control layout as function-local static tables. Each table is built once, on
 * its first call, even when first calls come at the same time, and lasts for the program's life,
 * so returned references stay valid. creationOrder lists the controls as a kind and a key.
 * knobRow, toggleRow and pullSwitchRow find a row by parameter ID, and eqBandRow finds one by band
 * prefix, each through findRow's linear scan. Labels repeat across rows (THR, REL, FAST, IN), so
 * only the keys tell rows apart.
 */
#include "editor/ControlTables.h"

#include "processor/ParameterIds.h"

namespace norvtolm
{
namespace
{
    namespace ids = ParameterIds;

    // Compares the given member of each row with key through a pointer to member, and the first
    // match wins. On a miss it asserts in debug builds and returns the first row, so the table
    // must not be empty.
    template <typename Row>
    const Row& findRow (const std::vector<Row>& table, const juce::String& key, juce::String Row::*field)
    {
        for (auto& row : table)
            if (row.*field == key)
                return row;

        jassertfalse;
        return table.front();
    }
}

// Angles in radians from 12 o'clock, clockwise. The pairs 0.785/5.498 and
// 0.7854/5.4978 are distinct on purpose: the knobs were drawn with both.
const std::vector<KnobRow>& knobTable()
{
    // Most knobs span 4.7124 rad, or 270 degrees: 3.927 to 8.6394, or 0.785 to 5.498. LINE and HPF
    // span 5.236 rad, or 300 degrees. An end angle above 6.2832 lies past a full turn, and the
    // compThr and lpfHz rows list the larger angle first. Each tick pairs a value with its own
    // text, so a label can differ from its number, as ratio 20 shown as lim or 1400 as 1k4.
    static const std::vector<KnobRow> table {
        { ids::lineGain, "LINE", 0xff86885a, { 42, 50 }, { { -18, "-18" }, { -10, "-10" }, { 0, "0" }, { 10, "+10" }, { 18, "+18" } }, 2.0944f, 7.3304f },
        { ids::inGain, "MIC", 0xffd2372a, { 42, 134 }, { { 20, "20" }, { 30, "30" }, { 40, "40" }, { 50, "50" }, { 70, "70" } }, 0.7854f, 5.4978f },
        { ids::compThr, "THR", 0xff8b8e8c, { 40, 216 }, { { -10, "-10" }, { -4, "-4" }, { 2, "+2" }, { 8, "+8" }, { 14, "+14" }, { 20, "+20" } }, 5.498f, 0.785f, true, ValueText::compThreshold },
        { ids::compRatio, "RAT", 0xffe2882a, { 118, 216 }, { { 1, "1" }, { 2, "2" }, { 3, "3" }, { 5, "5" }, { 20, "lim" } }, 3.927f, 8.6394f },
        { ids::compRel, "REL", 0xff8b8e8c, { 40, 286 }, { { 30, "0.03" }, { 300, "0.3" }, { 3000, "3s" } }, 3.927f, 8.6394f, false, ValueText::compRelease },
        { ids::compMkp, "GAIN", 0xffd2372a, { 118, 286 }, { { 0, "0" }, { 6, "6" }, { 12, "12" }, { 18, "18" }, { 24, "24" }, { 30, "30" } }, 0.785f, 5.498f },
        { ids::gateThr, "THR", 0xff8b8e8c, { 40, 386 }, { { -25, "-25" }, { -17, "-17" }, { -10, "-10" }, { 0, "0" }, { 7, "+7" }, { 15, "+15" } }, 0.785f, 5.498f, false, ValueText::gateThreshold },
        { ids::gateRange, "RGE", 0xffd2372a, { 118, 386 }, { { 0, "0" }, { 10, "10" }, { 20, "20" }, { 30, "30" }, { 40, "40" }, { 50, "50" } }, 3.927f, 8.6394f },
        { ids::gateRel, "REL", 0xff8b8e8c, { 40, 456 }, { { 30, "0.03" }, { 300, "0.3" }, { 3000, "3s" } }, 3.927f, 8.6394f },
        { ids::gateHyst, "HYST", 0xff313336, { 118, 456 }, { { 0, "0" }, { 5, "5" }, { 10, "10" }, { 15, "15" }, { 20, "20" }, { 25, "25" } }, 0.785f, 5.498f },
        { ids::lpfHz, "LPF", 0xff86885a, { 196, 58 }, { { 7500, "7.5" }, { 8000, "8" }, { 9000, "9" }, { 10000, "10" }, { 13000, "13" }, { 18000, "18" } }, 5.4978f, 0.7854f, true },
        { ids::hpfHz, "HPF", 0xff86885a, { 274, 58 }, { { 31.5f, "31.5" }, { 50, "50" }, { 80, "80" }, { 150, "150" }, { 240, "240" }, { 315, "315" } }, 0.5236f, 5.7596f },
        { ids::outTrim, "TRIM", 0xff8b8e8c, { 391, 52 }, { { -20, "-20" }, { 0, "0" }, { 20, "+20" } }, 3.927f, 8.6394f },
    };
    return table;
}

const std::vector<ToggleRow>& toggleTable()
{
    // Only the eqSidechain row fills the fifth field; the other rows leave it at its default.
    static const std::vector<ToggleRow> table {
        { ids::phase, "\xc3\xb8", { 26, 88 }, 0xffd2372a },
        { ids::inLine, "C/O", { 102, 48 }, 0xffe8c93a },
        { ids::inPad, "-30", { 102, 132 }, 0xffd2372a },
        { ids::compOn, "L/C", { 8, 324 }, 0xff3fb84a },
        { ids::compFast, "FAST", { 56, 324 }, 0xffe8c93a },
        { ids::compAuto, "AUTO", { 104, 324 }, 0xffe8c93a },
        { ids::eqPreDyn, "PREQ", { 57, 152 }, 0xff1f8fa8 },
        { ids::gateFast, "FAST", { 8, 514 }, 0xffe8c93a },
        { ids::gateInv, "INV", { 56, 514 }, 0xffe8c93a },
        { ids::gateKey, "KEY", { 104, 514 }, 0xffe8c93a },
        { ids::lpfOn, "IN", { 178, 86 }, 0xffe8c93a },
        { ids::hpfOn, "IN", { 256, 86 }, 0xffe8c93a },
        { ids::eqOn, "EQ", { 220, 108 }, 0xff3fb84a },
        { ids::eqSidechain, "S/C", { 184, 496 }, 0xff3fb84a, "EQ into the dynamics sidechain (de-essing / frequency-conscious comp)" },
    };
    return table;
}

const std::vector<PullSwitchRow>& pullSwitchTable()
{
    // Keyed by the pull parameters of the two thresholds; creationOrder places each at the end of
    // its section.
    static const std::vector<PullSwitchRow> table {
        { ids::compThrPull, { 128, 283 } },
        { ids::gateThrPull, { 12, 271 } },
    };
    return table;
}

const std::vector<EqBandRow>& eqBandTable()
{
    // These prefixes, not parameter IDs, are the keys that creationOrder and eqBandRow use for the
    // bands.
    static const std::vector<EqBandRow> table {
        { "hi", "HF", 152, false, 0xffe2882a, { { 1500, "1.5" }, { 3000, "3" }, { 4700, "4.7" }, { 7000, "7" }, { 11000, "11" }, { 17000, "17" } } },
        { "m2", "HMF", 224, true, 0xff1f8fa8, { { 800, "0.8" }, { 1400, "1.4" }, { 2300, "2.3" }, { 3600, "3.6" }, { 5600, "5.6" }, { 8700, "8.7" } } },
        { "m1", "LMF", 312, true, 0xff8b8e8c, { { 190, "190" }, { 360, "360" }, { 580, "580" }, { 870, "870" }, { 1400, "1k4" }, { 2000, "2k" } } },
        { "lo", "LF", 400, false, 0xff313336, { { 33, "33" }, { 63, "63" }, { 100, "100" }, { 150, "150" }, { 240, "240" }, { 370, "370" } } },
    };
    return table;
}

const std::vector<CaptionRow>& captionTable()
{
    static const std::vector<CaptionRow> table {
        { "INPUT", "tolm_capInput", { 24, 10, 110, 14 } },
        { "DYNAMICS", "tolm_capDyn", { 14, 176, 130, 14 } },
        { "FILTER", "tolm_capFilt", { 180, 10, 110, 14 } },
        { "EQUALISER", "tolm_capEq", { 170, 100, 130, 14 } },
        { "OUTPUT", "tolm_capOut", { 336, 10, 110, 14 } },
    };
    return table;
}

const std::vector<CreationStep>& creationOrder()
{
    using Kind = CreationStep::Kind;

    // Every row of the knob, toggle, pull-switch and band tables appears here exactly once: 13
    // knobs, 14 toggles, 2 pull switches and 4 bands. gateModeButton is the only kind whose key,
    // ids::gateMode, has no row in these tables. eqPreDyn is listed among the gate's steps.
    static const std::vector<CreationStep> order {
        // Input
        { Kind::knob, ids::lineGain },
        { Kind::toggle, ids::phase },
        { Kind::knob, ids::inGain },
        { Kind::toggle, ids::inLine },
        { Kind::toggle, ids::inPad },
        // Compressor
        { Kind::knob, ids::compThr },
        { Kind::knob, ids::compRatio },
        { Kind::knob, ids::compRel },
        { Kind::knob, ids::compMkp },
        { Kind::toggle, ids::compOn },
        { Kind::toggle, ids::compFast },
        { Kind::toggle, ids::compAuto },
        { Kind::pullSwitch, ids::compThrPull },
        // Gate
        { Kind::knob, ids::gateThr },
        { Kind::knob, ids::gateRange },
        { Kind::knob, ids::gateRel },
        { Kind::knob, ids::gateHyst },
        { Kind::gateModeButton, ids::gateMode },
        { Kind::toggle, ids::eqPreDyn },
        { Kind::toggle, ids::gateFast },
        { Kind::toggle, ids::gateInv },
        { Kind::toggle, ids::gateKey },
        { Kind::pullSwitch, ids::gateThrPull },
        // Filters and equaliser
        { Kind::knob, ids::lpfHz },
        { Kind::knob, ids::hpfHz },
        { Kind::toggle, ids::lpfOn },
        { Kind::toggle, ids::hpfOn },
        { Kind::toggle, ids::eqOn },
        { Kind::toggle, ids::eqSidechain },
        { Kind::eqBand, "hi" },
        { Kind::eqBand, "m2" },
        { Kind::eqBand, "m1" },
        { Kind::eqBand, "lo" },
        // Output
        { Kind::knob, ids::outTrim },
    };
    return order;
}

// A parameter ID without a knob row asserts and returns the LINE row.
const KnobRow& knobRow (const juce::String& parameterId)
{
    return findRow (knobTable(), parameterId, &KnobRow::parameterId);
}

// A parameter ID without a toggle row asserts and returns the phase row.
const ToggleRow& toggleRow (const juce::String& parameterId)
{
    return findRow (toggleTable(), parameterId, &ToggleRow::parameterId);
}

const PullSwitchRow& pullSwitchRow (const juce::String& parameterId)
{
    return findRow (pullSwitchTable(), parameterId, &PullSwitchRow::parameterId);
}

// Takes a band prefix such as hi or m2, not a parameter ID.
const EqBandRow& eqBandRow (const juce::String& prefix)
{
    return findRow (eqBandTable(), prefix, &EqBandRow::prefix);
}
}
