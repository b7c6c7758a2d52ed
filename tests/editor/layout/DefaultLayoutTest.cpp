/*
 * Checks the built-in table of default element bounds and the function that copies it into a
 * settings store. The first two tests read the table directly: one counts distinct ids, and one
 * matches each id against the processor's parameter IDs and a few fixed names. The third loads the
 * table into a store whose two layout files do not exist. It then compares sample bounds, checks
 * that some ids have no row, and shows that reloading restores an edited entry. Last, it runs the
 * no-argument overload, which fills the process-wide instance.
 */
#include "editor/layout/DefaultLayout.h"
#include "processor/ParameterIds.h"
#include "processor/TolmStripProcessor.h"

#include <gtest/gtest.h>

#include <set>

using norvsum::defaultLayoutRows;
using norvsum::DesignSettings;
using norvsum::loadDefaultLayout;

namespace
{
// Builds a table key: elementId (ParameterIds::fader) gives "tolm_" followed by that parameter ID,
// and a suffix such as "_n" is appended after it.
juce::String elementId (const char* parameterId, const char* suffix = "")
{
    return juce::String ("tolm_") + parameterId + suffix;
}

// A store over layout files that do not exist.
struct StoreWithoutFiles
{
    // The files are declared before the store, so they are constructed first and their paths exist
    // when the store is initialised from them.
    juce::TemporaryFile userFile { ".layout" }, allUsersFile { ".layout" };
    DesignSettings store { userFile.getFile(), allUsersFile.getFile() };
};
}

TEST (DefaultLayoutTest, HoldsEveryElementIdOnce)
{
    // A set keeps each id once, so any duplicate row makes its size fall below 88.
    std::set<juce::String> ids;

    for (const auto& row : defaultLayoutRows)
    {
        // The assertion stops the test before a null pointer is turned into a juce::String.
        ASSERT_NE (row.id, nullptr);
        ids.insert (row.id);
    }

    EXPECT_EQ (ids.size(), 88u);
}

// Row ids are "tolm_" plus a parameter ID (with "_n" or "_v" for a knob's
// labels) or one of the fixed ids, so a misspelt id shows here.
TEST (DefaultLayoutTest, EveryRowIdNamesAParameterOrAFixedElement)
{
    std::set<juce::String> names { "capDyn", "capEq", "gateGateB", "outMeter" };
    TolmStripProcessor processor;

    // The cast is to a reference, so a parameter without an ID throws std::bad_cast and fails the
    // test instead of being skipped.
    for (auto* parameter : processor.getParameters())
        names.insert (dynamic_cast<juce::AudioProcessorParameterWithID&> (*parameter).paramID);

    for (const auto& row : defaultLayoutRows)
    {
        const juce::String id (row.id);
        EXPECT_TRUE (id.startsWith ("tolm_")) << row.id;

        // For example "tolm_compRel_n" becomes "compRel_n", and the check below trims it to
        // "compRel".
        auto name = id.fromFirstOccurrenceOf ("tolm_", false, false);

        if (name.endsWith ("_n") || name.endsWith ("_v"))
            name = name.dropLastCharacters (2);

        EXPECT_EQ (names.count (name), 1u) << row.id;
    }
}

TEST (DefaultLayoutTest, FillsTheStoreWithEveryRowAndRefillsItWithTheSameValues)
{
    StoreWithoutFiles files;
    auto& store = files.store;
    // A local store is used so the process-wide instance is untouched until the last step.
    loadDefaultLayout (store);
    EXPECT_EQ (store.defaultBounds.size(), 88u);

    // The label row's x of -22 shows that bounds are copied as the table gives them, not clipped
    // to the window.
    const std::pair<juce::String, juce::Rectangle<int>> rows[] = {
        { elementId (ParameterIds::compThr), { 61, 233, 86, 82 } },
        { elementId (ParameterIds::hiFreq), { 159, 134, 88, 84 } },
        { elementId (ParameterIds::compRel, "_n"), { -22, 15, 86, 20 } },
        { elementId (ParameterIds::compOn), { 57, 133, 46, 17 } },
        { elementId (ParameterIds::fader), { 353, 92, 74, 433 } },
        { "tolm_outMeter", { 430, 58, 30, 457 } },
        { "tolm_gateGateB", { 8, 152, 46, 17 } },
        { "tolm_capDyn", { 14, 118, 130, 14 } },
        { "tolm_capEq", { 171, 118, 130, 16 } },
    };

    for (const auto& [id, bounds] : rows)
        EXPECT_EQ (store.boundsFor (id, {}).toString(), bounds.toString()) << id;

    // None of these ids may have a row; boundsFor then returns the caller's fallback instead.
    const juce::String idsWithoutRow[] = {
        "tolm_capInput", "tolm_capFilt", "tolm_capOut", elementId (ParameterIds::compThrPull), elementId (ParameterIds::gateThrPull),
        elementId (ParameterIds::eqPreDyn), elementId (ParameterIds::eqSidechain), "tolm_linkMode", "tolm_faderScale4", "tolm_lcMeter3",
        "tolm_expMeter3", elementId (ParameterIds::hiGain, "_n"), elementId (ParameterIds::m2Gain, "_v")
    };

    for (const auto& id : idsWithoutRow)
        EXPECT_EQ (store.defaultBounds.count (id), 0u) << id;

    // The fader entry is emptied and the table is loaded again; getting the first map back shows a
    // load overwrites existing entries and adds nothing.
    const auto firstFill = store.defaultBounds;
    store.defaultBounds[elementId (ParameterIds::fader)] = {};
    loadDefaultLayout (store);
    EXPECT_EQ (store.defaultBounds, firstFill);

    // The overload without a store must leave DesignSettings::instance() with the same map.
    loadDefaultLayout();
    EXPECT_EQ (DesignSettings::instance().defaultBounds, firstFill);
}
