/*
 * Checks the processor's parameter layout against a table of IDs, names, kinds, ranges and
 * defaults in host order, and checks the tapers that map knob positions to plain values. The
 * fixture looks parameters up by ID, and valueAt and positionOf convert through each parameter's
 * normalisable range. Other tests pin the ID spellings by hash, the count of each kind, the
 * strength of centred skews, the clamping of breakpoint tapers, and the text shown and parsed for
 * values.
 */
#include "processor/ParameterIds.h"
#include "processor/ParameterTapers.h"
#include "processor/TolmStripProcessor.h"
#include "tests/support/ParameterMoves.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
using Category = juce::AudioProcessorParameter::Category;

// How a row's parameter is built and seen by the host: control and meter rows are float
// parameters, toggle rows bool, choice rows choice, and only meter rows are not automatable.
enum class Kind
{
    control,
    toggle,
    choice,
    meter
};

// start and end are the plain range, and defaultValue is the plain default. category defaults to
// generic, so only meter rows name one.
struct ParameterRow
{
    const char* id;
    const char* name;
    Kind kind;
    float start, end, defaultValue;
    Category category = Category::genericParameter;
};

// The whole layout, in host order.
const std::vector<ParameterRow> layoutTable {
    { ParameterIds::inGain, "Mic Gain", Kind::control, 20, 70, 20 },
    { ParameterIds::lineGain, "Line Gain", Kind::control, -18, 18, 0 },
    { ParameterIds::phase, "Phase Invert", Kind::toggle, 0, 1, 0 },
    { ParameterIds::inLine, "Mic/Line C/O", Kind::toggle, 0, 1, 0 },
    { ParameterIds::forceMono, "Force Mono", Kind::toggle, 0, 1, 0 },
    { ParameterIds::inPad, "-15dB Pad", Kind::toggle, 0, 1, 0 },
    { ParameterIds::hpfHz, "HPF", Kind::control, 31.5f, 315, 31.5f },
    { ParameterIds::hpfOn, "HPF On", Kind::toggle, 0, 1, 0 },
    { ParameterIds::lpfHz, "LPF", Kind::control, 7500, 18000, 18000 },
    { ParameterIds::lpfOn, "LPF On", Kind::toggle, 0, 1, 0 },
    { ParameterIds::gateMode, "Gate Mode", Kind::choice, 0, 2, 0 },
    { ParameterIds::gateThr, "Gate Thr", Kind::control, -25, 15, -10 },
    { ParameterIds::gateRange, "Gate Range", Kind::control, 0, 50, 40 },
    { ParameterIds::gateRel, "Gate Rel", Kind::control, 30, 3000, 300 },
    { ParameterIds::gateHyst, "Gate Hyst", Kind::control, 0, 25, 2 },
    { ParameterIds::gateFast, "Gate Fast Atk", Kind::toggle, 0, 1, 0 },
    { ParameterIds::gateInv, "Gate Invert/Duck", Kind::toggle, 0, 1, 0 },
    { ParameterIds::gateKey, "Gate Ext Key", Kind::toggle, 0, 1, 0 },
    { ParameterIds::gateThrPull, "Gate Thr Pull", Kind::toggle, 0, 1, 0 },
    { ParameterIds::compOn, "Comp On", Kind::toggle, 0, 1, 0 },
    { ParameterIds::compThr, "Comp Thr", Kind::control, -10, 20, 20 },
    { ParameterIds::compRatio, "Comp Ratio", Kind::control, 1, 20, 4 },
    { ParameterIds::compRel, "Comp Rel", Kind::control, 30, 3300, 300 },
    { ParameterIds::compFast, "Comp Fast Atk", Kind::toggle, 0, 1, 0 },
    { ParameterIds::compAuto, "Comp Auto-Gain", Kind::toggle, 0, 1, 1 },
    { ParameterIds::compThrPull, "Comp Thr Pull", Kind::toggle, 0, 1, 0 },
    { ParameterIds::compMkp, "Comp Makeup", Kind::control, 0, 30, 0 },
    { ParameterIds::eqOn, "EQ On", Kind::toggle, 0, 1, 1 },
    { ParameterIds::eqSidechain, "EQ to Sidechain", Kind::toggle, 0, 1, 0 },
    { ParameterIds::eqPreDyn, "EQ Pre-Dyn", Kind::toggle, 0, 1, 0 },
    { ParameterIds::loFreq, "LF Freq", Kind::control, 33, 370, 100 },
    { ParameterIds::loGain, "LF Gain", Kind::control, -18, 18, 0 },
    { ParameterIds::loShelf, "LF Shelf", Kind::toggle, 0, 1, 1 },
    { ParameterIds::loHiQ, "LF Hi-Q", Kind::toggle, 0, 1, 0 },
    { ParameterIds::m1Freq, "LMF Freq", Kind::control, 190, 2000, 580 },
    { ParameterIds::m1Gain, "LMF Gain", Kind::control, -18, 18, 0 },
    { ParameterIds::m1Q, "LMF Q", Kind::control, 0.3f, 9, 1 },
    { ParameterIds::m2Freq, "HMF Freq", Kind::control, 800, 8700, 3600 },
    { ParameterIds::m2Gain, "HMF Gain", Kind::control, -18, 18, 0 },
    { ParameterIds::m2Q, "HMF Q", Kind::control, 0.3f, 9, 1 },
    { ParameterIds::hiFreq, "HF Freq", Kind::control, 1500, 17000, 7000 },
    { ParameterIds::hiGain, "HF Gain", Kind::control, -18, 18, 0 },
    { ParameterIds::hiShelf, "HF Shelf", Kind::toggle, 0, 1, 1 },
    { ParameterIds::hiHiQ, "HF Hi-Q", Kind::toggle, 0, 1, 0 },
    { ParameterIds::fader, "Fader", Kind::control, -60, 10, 0 },
    { ParameterIds::outTrim, "Output Trim", Kind::control, -20, 20, 0 },
    { ParameterIds::linkMode, "Stereo Mode", Kind::choice, 0, 1, 0 },
    { ParameterIds::grComp, "Comp Gain Reduction", Kind::meter, 0, 1, 0, Category::compressorLimiterGainReductionMeter },
    { ParameterIds::grGate, "Gate Gain Reduction", Kind::meter, 0, 1, 0, Category::expanderGateGainReductionMeter },
    { ParameterIds::mInPeak, "Input Peak", Kind::meter, 0, 1, 0, Category::inputMeter },
    { ParameterIds::mInRms, "Input RMS", Kind::meter, 0, 1, 0, Category::inputMeter },
    { ParameterIds::mOutPeak, "Output Peak", Kind::meter, 0, 1, 0, Category::outputMeter },
    { ParameterIds::mOutRms, "Output RMS", Kind::meter, 0, 1, 0, Category::outputMeter },
};

// Input and output level meters carry version hint 2 and every other parameter carries 1.
// Gain-reduction meters get 1, because their categories are neither inputMeter nor outputMeter.
int expectedVersionHint (const ParameterRow& row)
{
    const auto isLevelMeter = row.category == Category::inputMeter || row.category == Category::outputMeter;
    return isLevelMeter ? 2 : 1;
}

class ParameterLayoutTest : public ::testing::Test
{
protected:
    // gtest builds the fixture anew for each test, so every test starts from a fresh processor at
    // its defaults.
    TolmStripProcessor processor;

    // Looks the ID up in the processor's value tree state. An unknown ID fails the expectation
    // with the ID in its message.
    juce::RangedAudioParameter& parameter (const char* id)
    {
        auto* p = processor.apvts.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // Plain value at a knob position, and position of a plain value.
    float valueAt (const char* id, float position) { return parameter (id).convertFrom0to1 (position); }
    // positionOf inverts valueAt through the same range, so each taper case can be checked in both
    // directions.
    float positionOf (const char* id, float value) { return parameter (id).convertTo0to1 (value); }
};
} // namespace

TEST_F (ParameterLayoutTest, EveryParameterMatchesTheTableInHostOrder)
{
    const auto& parameters = processor.getParameters();
    // Stops the test when the counts differ, before the loop can index past either list.
    ASSERT_EQ (parameters.size(), (int) layoutTable.size());

    for (size_t i = 0; i < layoutTable.size(); ++i)
    {
        const auto& row = layoutTable[i];
        SCOPED_TRACE (row.id);
        // Parameters come back as the base class, and the range and conversions need the ranged
        // type. A null result ends the test.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i]);
        ASSERT_NE (p, nullptr);

        EXPECT_EQ (p->getParameterID(), row.id);
        // A length limit of 100 keeps names from being shortened before they are compared.
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (p->getVersionHint(), expectedVersionHint (row));
        EXPECT_EQ (p->getLabel(), "");
        EXPECT_EQ (p->getCategory(), row.category);
        // Only meters are kept out of automation.
        EXPECT_EQ (p->isAutomatable(), row.kind != Kind::meter);
        EXPECT_FALSE (p->isMetaParameter());

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        // The default and the current value are both normalised, so they are mapped to plain
        // values before comparing with the table. A fresh processor must sit at its defaults.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue, 1e-4f);
        EXPECT_NEAR (p->convertFrom0to1 (p->getValue()), row.defaultValue, 1e-4f);

        // Meters share the float type with controls, and only their category and automation set
        // them apart.
        switch (row.kind)
        {
            case Kind::control:
            case Kind::meter:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
                break;
            case Kind::toggle:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr);
                break;
            case Kind::choice:
                EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (p), nullptr);
                break;
        }
    }
}

TEST_F (ParameterLayoutTest, IdsAreSpeltAsSavedStatesAndSessionsHoldThem)
{
    // The IDs are written out only in ParameterIds.h; a hash of all of them, in
    // host order, catches a changed spelling there, which would lose every
    // saved setting of that parameter.
    std::uint64_t hash = 0xcbf29ce484222325u; // 64-bit FNV-1a
    // The IDs are joined by single spaces with none after the last, so IDs "ab" and "c" hash as
    // the bytes of "ab c". The space also keeps "ab"+"c" apart from "a"+"bc".
    for (size_t i = 0; i < layoutTable.size(); ++i)
        for (const char c : std::string (layoutTable[i].id) + (i + 1 < layoutTable.size() ? " " : ""))
            hash = (hash ^ static_cast<unsigned char> (c)) * 0x100000001b3u;

    // Any change to the spelling, order or number of IDs in the table changes this value.
    EXPECT_EQ (hash, 0x6f28faf7e39d0733u);
}

TEST_F (ParameterLayoutTest, KindsAreCountedAsTheHostSeesThem)
{
    int continuous = 0, toggles = 0, choices = 0, meters = 0;

    for (const auto& row : layoutTable)
    {
        // Each comparison adds 1 when true and 0 when false, so every row counts toward exactly
        // one kind.
        continuous += row.kind == Kind::control;
        toggles += row.kind == Kind::toggle;
        choices += row.kind == Kind::choice;
        meters += row.kind == Kind::meter;
    }

    // 24 + 21 + 2 + 6 = 53, the table's size, which the first test also holds the processor to.
    EXPECT_EQ (continuous, 24);
    EXPECT_EQ (toggles, 21);
    EXPECT_EQ (choices, 2);
    EXPECT_EQ (meters, 6);
    // The processor exposes no bypass parameter, so none sits outside the table either.
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
}

TEST_F (ParameterLayoutTest, TapersMapPositionsToValuesAndBack)
{
    struct Case
    {
        const char* id;
        float position;
        float value;
    };
    // Each case gives a knob position and the plain value there. Several ranges are tapered, not
    // linear: gate threshold at 1/3 gives −10, where a straight line from −25 to 15 would give
    // about −11.67.
    const Case cases[] {
        { ParameterIds::gateThr, 0.5f, -5.0f },
        { ParameterIds::gateThr, 1.0f / 3.0f, -10.0f },
        { ParameterIds::gateHyst, 1.0f / 15.0f, 2.0f },
        { ParameterIds::compRel, 0.95f, 3000.0f },
        { ParameterIds::compRel, 0.975f, 3150.0f },
        { ParameterIds::compRel, 0.933333f, 2900.0f },
        { ParameterIds::compRatio, 0.625f, 4.0f },
        { ParameterIds::fader, 0.78f, 0.0f },
        { ParameterIds::fader, 0.5f, -16.25f },
        { ParameterIds::compThr, 1.0f, 20.0f },
        { ParameterIds::hpfHz, 0.0f, 31.5f },
        { ParameterIds::hpfHz, 0.5f, 100.0f },
        { ParameterIds::lpfHz, 0.5f, 12000.0f },
        { ParameterIds::m1Q, 0.5f, 2.0f },
        { ParameterIds::m2Q, 0.5f, 2.0f },
        { ParameterIds::gateRange, 0.5f, 25.0f },
        { ParameterIds::lineGain, 0.5f, 0.0f },
        { ParameterIds::inGain, 0.165f, 25.0f },
        { ParameterIds::inGain, 0.33f, 30.0f },
        { ParameterIds::inGain, 0.55f, 40.0f },
        { ParameterIds::inGain, 0.82f, 50.0f },
        { ParameterIds::inGain, 1.0f, 70.0f },
        { ParameterIds::inGain, 0.685f, 45.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.position));
        // The tolerance is 0.2% of the value and never below 0.002 absolute: 3000 allows ±6, and 0
        // allows ±0.002.
        EXPECT_NEAR (valueAt (c.id, c.position), c.value, 2e-3f * std::max (1.0f, std::abs (c.value)));
        // Positions must come back within 1e-5, so each taper is checked in both directions.
        EXPECT_NEAR (positionOf (c.id, c.value), c.position, 1e-5f);
    }
}

TEST_F (ParameterLayoutTest, CentredSkewsHaveTheExpectedStrength)
{
    // A skew with centre c in s…e is log 0.5 / log((c − s)/(e − s)). For HPF, centre 100 in
    // 31.5…315 gives log 0.5 / log(68.5/283.5) ≈ 0.4880, matching the midpoint case above.
    EXPECT_NEAR (parameter (ParameterIds::hpfHz).getNormalisableRange().skew, 0.4880f, 1e-4f);
    // LPF: centre 12000 in 7500…18000 gives log 0.5 / log(4500/10500) ≈ 0.8181.
    EXPECT_NEAR (parameter (ParameterIds::lpfHz).getNormalisableRange().skew, 0.8181f, 1e-4f);
    // LMF Q: centre 2 in 0.3…9 gives log 0.5 / log(1.7/8.7) ≈ 0.4245.
    EXPECT_NEAR (parameter (ParameterIds::m1Q).getNormalisableRange().skew, 0.4245f, 1e-4f);
    // A symmetric skew would mirror the curve about the middle position. Here one skew applies
    // across the whole travel.
    EXPECT_FALSE (parameter (ParameterIds::m1Q).getNormalisableRange().symmetricSkew);

    // A centre on the midpoint or an end leaves the range linear.
    EXPECT_EQ (centredSkewRange (-18.0f, 18.0f, 0.0f).skew, 1.0f);
    EXPECT_EQ (centredSkewRange (0.0f, 50.0f, 0.0f).skew, 1.0f);
    // A centre past the end, 60 in 0…50, also gives a linear range.
    EXPECT_EQ (centredSkewRange (0.0f, 50.0f, 60.0f).skew, 1.0f);
}

TEST_F (ParameterLayoutTest, BreakpointTaperNeverLeavesItsRange)
{
    // Values 30, 300 and 3000 sit at positions 0, 0.5 and 1, so each half of the travel covers one
    // decade.
    const auto range = BreakpointTaper ({ 30.0f, 300.0f, 3000.0f }, { 0.0f, 0.5f, 1.0f });

    EXPECT_FLOAT_EQ (range.convertTo0to1 (10.0f), 0.0f);   // below the first value
    EXPECT_FLOAT_EQ (range.convertTo0to1 (5000.0f), 1.0f); // above the last value
    // Positions outside 0…1 also clamp to the end values.
    EXPECT_FLOAT_EQ (range.convertFrom0to1 (-0.5f), 30.0f);
    EXPECT_FLOAT_EQ (range.convertFrom0to1 (1.5f), 3000.0f);
    EXPECT_FLOAT_EQ (range.convertFrom0to1 (0.5f), 300.0f); // a breakpoint belongs to the segment ending there
    EXPECT_FLOAT_EQ (range.convertTo0to1 (300.0f), 0.5f);

    // The raw functions: beyond the last position gives the last value,
    // fewer than two values give position 1, a single position its value.
    const std::vector<float> values { 1.0f, 2.0f }, positions { 0.0f, 1.0f };
    EXPECT_FLOAT_EQ (breakpointFrom0To1 (values, positions, 1.2f), 2.0f);
    // Below the first position the raw function extends the first segment, giving 1 + (−0.5) × (2
    // − 1) = 0.5. The BreakpointTaper range above clamps instead, so clamping belongs to the
    // range.
    EXPECT_FLOAT_EQ (breakpointFrom0To1 (values, positions, -0.5f), 0.5f);
    EXPECT_FLOAT_EQ (breakpointTo0To1 ({ 5.0f }, { 0.0f }, 5.0f), 1.0f);
    EXPECT_FLOAT_EQ (breakpointFrom0To1 ({ 5.0f }, { 0.0f }, 0.3f), 5.0f);
}

TEST_F (ParameterLayoutTest, ValueTextsReadAsTheHostShowsThem)
{
    struct Case
    {
        const char* id;
        float value;
        const char* text;
    };
    // The level-meter cases fit a straight line from −60 dB at 0 to 0 dB at 1, so 0.5 shows −30.0
    // dB.
    const Case cases[] {
        { ParameterIds::inGain, 20.0f, "20.00" },
        { ParameterIds::gateThr, -10.0f, "-10.00" },
        { ParameterIds::hpfHz, 31.5f, "31.50" },
        { ParameterIds::phase, 0.0f, "Off" },
        { ParameterIds::phase, 1.0f, "On" },
        { ParameterIds::gateMode, choiceValue (GateMode::off), "Off" },
        { ParameterIds::gateMode, choiceValue (GateMode::expander), "Expander" },
        { ParameterIds::gateMode, choiceValue (GateMode::gate), "Gate" },
        { ParameterIds::linkMode, choiceValue (LinkMode::dual), "Dual" },
        { ParameterIds::linkMode, choiceValue (LinkMode::stereo), "Stereo" },
        { ParameterIds::grComp, 0.0f, "0.0 dB" },
        { ParameterIds::grComp, 0.5f, "-6.0 dB" },
        { ParameterIds::grGate, 0.9999f, "-99.0 dB" },
        { ParameterIds::grGate, 1.0f, "-99.0 dB" },
        { ParameterIds::mInPeak, 1.0f, "0.0 dB" },
        { ParameterIds::mOutRms, 0.0f, "-60.0 dB" },
        { ParameterIds::mOutPeak, 0.5f, "-30.0 dB" },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);
        // Each value is passed through its normalised position, as a host asks for text, with room
        // for 128 characters.
        EXPECT_EQ (p.getText (p.convertTo0to1 (c.value), 128), c.text) << c.id << " = " << c.value;
    }
}

TEST_F (ParameterLayoutTest, TextToValueUsesTheLeadingNumberOrChoiceText)
{
    auto& gain = parameter (ParameterIds::lineGain);
    // A trailing unit is ignored and the leading number is taken, so "-6.5 dB" sets −6.5.
    EXPECT_FLOAT_EQ (gain.convertFrom0to1 (gain.getValueForText ("-6.5 dB")), -6.5f);

    auto& mode = parameter (ParameterIds::gateMode);
    // A choice parameter matches its item text, so "Gate" selects the plain value of the gate
    // mode.
    EXPECT_FLOAT_EQ (mode.convertFrom0to1 (mode.getValueForText ("Gate")), choiceValue (GateMode::gate));
}
