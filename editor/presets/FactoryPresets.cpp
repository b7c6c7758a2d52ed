/*
 * Holds the factory presets in a function-local static list, built on the first call. Each preset
 * names only the parameters it sets, in their own units, so "Init (Flat)" lists none. The list is
 * returned by reference and stays valid for the rest of the program.
 */
#include "editor/presets/FactoryPresets.h"

#include "processor/ParameterIds.h"

namespace norvtolm
{
const std::vector<FactoryPreset>& factoryPresets()
{
    namespace ids = ParameterIds;

    static const std::vector<FactoryPreset> presets {
        { "Init (Flat)", {} },
        { "Vocal", { { ids::hpfOn, 1 }, { ids::hpfHz, 100 }, { ids::compOn, 1 }, { ids::compThr, -5 }, { ids::compRatio, 3 }, { ids::hiGain, 4 }, { ids::m2Gain, 2 } } },
        { "Drums Punch", { { ids::hpfOn, 1 }, { ids::hpfHz, 63 }, { ids::compOn, 1 }, { ids::compThr, -2 }, { ids::compRatio, 5 }, { ids::m2Freq, 5600 }, { ids::m2Gain, 3 } } },
        { "Bass", { { ids::loFreq, 100 }, { ids::loGain, 3 }, { ids::m1Freq, 580 }, { ids::m1Gain, -2 }, { ids::compOn, 1 }, { ids::compThr, -3 }, { ids::compRatio, 3 } } },
        // A release of 3300 ms is the automatic release.
        { "Mix Glue", { { ids::compOn, 1 }, { ids::compThr, -4 }, { ids::compRatio, 2 }, { ids::compRel, 3300 } } },
    };
    return presets;
}
}
