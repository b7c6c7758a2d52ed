/*
 * Holds the window's built-in layout as a constant table and copies it into a DesignSettings
 * store, where boundsFor() consults it only after both layout files. KnobGroup::resized() reads
 * the rows whose id ends in "_n" or "_v" in the group's own coordinates, so an x of -22 puts a
 * name label 22 pixels left of the group's edge. A knob group whose label has no row, such as
 * tolm_hiGain's name or tolm_m2Gain's value, keeps the group's fallback strip of 12 pixels at the
 * top or the bottom.
 */
#include "editor/layout/DefaultLayout.h"

namespace norvsum
{
// Sorted by id. A knob group uses only its row's centre (the group has a fixed
// size) and a button only the top-left corner; labels, the fader, the output
// meter and the captions use the whole rectangle.
const std::array<LayoutRow, 88> defaultLayoutRows { {
    { "tolm_capDyn", 14, 118, 130, 14 },
    { "tolm_capEq", 171, 118, 130, 16 },
    { "tolm_compAuto", 105, 152, 46, 17 },
    { "tolm_compFast", 85, 428, 46, 17 },
    { "tolm_compMkp", 61, 174, 86, 82 },
    { "tolm_compMkp_n", 0, 12, 86, 12 },
    { "tolm_compMkp_v", 0, 59, 86, 12 },
    { "tolm_compOn", 57, 133, 46, 17 },
    { "tolm_compRatio", 61, 299, 86, 82 },
    { "tolm_compRatio_n", 0, 5, 86, 12 },
    { "tolm_compRatio_v", 0, 59, 86, 12 },
    { "tolm_compRel", 61, 360, 86, 82 },
    { "tolm_compRel_n", -22, 15, 86, 20 },
    { "tolm_compRel_v", 2, 62, 86, 12 },
    { "tolm_compThr", 61, 233, 86, 82 },
    { "tolm_compThr_n", 0, 12, 86, 12 },
    { "tolm_compThr_v", 0, 60, 86, 12 },
    { "tolm_eqOn", 245, 301, 46, 17 },
    { "tolm_fader", 353, 92, 74, 433 },
    { "tolm_gateFast", 26, 416, 46, 17 },
    { "tolm_gateGateB", 8, 152, 46, 17 },
    { "tolm_gateHyst", 3, 162, 86, 82 },
    { "tolm_gateHyst_n", 0, 14, 86, 12 },
    { "tolm_gateHyst_v", 1, 57, 86, 12 },
    { "tolm_gateInv", 105, 133, 46, 17 },
    { "tolm_gateKey", 8, 133, 46, 17 },
    { "tolm_gateRange", 3, 281, 86, 82 },
    { "tolm_gateRange_n", 0, 7, 86, 12 },
    { "tolm_gateRange_v", 0, 58, 86, 12 },
    { "tolm_gateRel", 3, 345, 86, 82 },
    { "tolm_gateRel_n", -22, 17, 86, 12 },
    { "tolm_gateRel_v", 5, 60, 86, 12 },
    { "tolm_gateThr", 3, 219, 86, 82 },
    { "tolm_gateThr_n", 0, 11, 86, 12 },
    { "tolm_gateThr_v", 1, 59, 86, 12 },
    { "tolm_hiFreq", 159, 134, 88, 84 },
    { "tolm_hiFreq_n", -1, 12, 86, 12 },
    { "tolm_hiFreq_v", 0, 59, 86, 12 },
    { "tolm_hiGain", 220, 150, 86, 82 },
    { "tolm_hiGain_v", 0, 59, 86, 12 },
    { "tolm_hiHiQ", 184, 202, 46, 17 },
    { "tolm_hiShelf", 242, 221, 46, 17 },
    { "tolm_hpfHz", 222, 38, 86, 82 },
    { "tolm_hpfHz_n", -25, 10, 86, 12 },
    { "tolm_hpfHz_v", -3, 63, 86, 12 },
    { "tolm_hpfOn", 245, 30, 46, 17 },
    { "tolm_inGain", 63, 24, 86, 82 },
    { "tolm_inGain_n", 10, 8, 82, 12 },
    { "tolm_inGain_v", 21, 59, 82, 12 },
    { "tolm_inLine", 57, 98, 46, 17 },
    { "tolm_inPad", 105, 98, 46, 17 },
    { "tolm_lineGain", 6, 14, 86, 82 },
    { "tolm_lineGain_n", -24, 18, 82, 12 },
    { "tolm_lineGain_v", 5, 53, 82, 12 },
    { "tolm_loFreq", 159, 403, 86, 82 },
    { "tolm_loFreq_n", 0, 13, 86, 12 },
    { "tolm_loFreq_v", -1, 60, 86, 12 },
    { "tolm_loGain", 218, 436, 86, 82 },
    { "tolm_loGain_n", 0, 10, 86, 12 },
    { "tolm_loGain_v", 0, 57, 86, 12 },
    { "tolm_loHiQ", 183, 395, 46, 17 },
    { "tolm_loShelf", 242, 428, 46, 17 },
    { "tolm_lpfHz", 163, 18, 86, 82 },
    { "tolm_lpfHz_n", -1, 10, 86, 12 },
    { "tolm_lpfHz_v", -6, 64, 86, 12 },
    { "tolm_lpfOn", 185, 85, 46, 17 },
    { "tolm_m1Freq", 159, 324, 86, 82 },
    { "tolm_m1Freq_n", 0, 12, 86, 12 },
    { "tolm_m1Freq_v", 0, 60, 86, 12 },
    { "tolm_m1Gain", 219, 363, 86, 82 },
    { "tolm_m1Gain_n", 0, 9, 86, 12 },
    { "tolm_m1Gain_v", 0, 58, 86, 12 },
    { "tolm_m1Q", 220, 301, 86, 82 },
    { "tolm_m1Q_n", 17, 17, 86, 12 },
    { "tolm_m1Q_v", 0, 56, 86, 12 },
    { "tolm_m2Freq", 160, 212, 86, 82 },
    { "tolm_m2Freq_n", 0, 12, 86, 12 },
    { "tolm_m2Freq_v", 0, 60, 86, 12 },
    { "tolm_m2Gain", 220, 237, 86, 82 },
    { "tolm_m2Gain_n", 0, 9, 86, 12 },
    { "tolm_m2Q", 160, 267, 86, 82 },
    { "tolm_m2Q_n", -19, 16, 86, 12 },
    { "tolm_m2Q_v", 0, 56, 86, 12 },
    { "tolm_outMeter", 430, 58, 30, 457 },
    { "tolm_outTrim", 347, 23, 86, 82 },
    { "tolm_outTrim_n", -25, 18, 86, 12 },
    { "tolm_outTrim_v", 2, 58, 86, 12 },
    { "tolm_phase", 8, 98, 46, 17 },
} };

// Writing through operator[] inserts or overwrites, so a second call changes nothing and a
// repeated id would keep its later row; ids the table does not name stay in the map.
void loadDefaultLayout (DesignSettings& store)
{
    // Each row's four integers become a rectangle as x, y, width and height, and the id's C string
    // becomes the juce::String key.
    for (const auto& row : defaultLayoutRows)
        store.defaultBounds[row.id] = { row.x, row.y, row.width, row.height };
}

// This makes the process-wide store if it does not exist yet, which reads both layout files first.
// File entries win in boundsFor() anyway, so the order of reading and filling changes no result.
void loadDefaultLayout()
{
    loadDefaultLayout (DesignSettings::instance());
}
}
