/*
 * Checks the editor's periodic refresh: each timer callback reads the processor's levels and gain
 * reductions and pushes them to the bargraph, the lamp meters, the numeric readout and the section
 * buttons. setLevels writes the four levels straight into the processor and tick runs the callback
 * once, so each test sets values, ticks, then inspects components found by id under the editor.
 * The readout appears only after toggleShowMeterValue and holds its highest value until a click on
 * it or a change of meter source.
 */
#include "EditorFixture.h"

#include "processor/ParameterIds.h"

namespace
{
class RefreshTest : public EditorFixture
{
protected:
    RefreshTest() { openEditor(); }

    void setLevels (float outPeak, float outRms, float inPeak, float inRms)
    {
        processor.outPeakDb = outPeak;
        processor.outRmsDb = outRms;
        processor.inPeakDb = inPeak;
        processor.inRmsDb = inRms;
    }

    void tick() { editor->timerCallback(); }

    // The bargraph is the first child of the component with that id; the lamp meters sit the same
    // way.
    norvsum::LedBargraph& bargraph() { return *dynamic_cast<norvsum::LedBargraph*> (child ("tolm_outMeter").getChildComponent (0)); }
    TolmEditor::LampMeter& lamps (const char* id) { return *dynamic_cast<TolmEditor::LampMeter*> (child (id).getChildComponent (0)); }
    juce::Label& readout() { return child<juce::Label> ("tolm_meterValue"); }
    juce::String readoutText() { return readout().getText(); }
};

TEST_F (RefreshTest, TheBargraphFollowsTheChosenSourceLimitedToItsScale)
{
    setLevels (-3.0f, -9.0f, -12.0f, -18.0f);
    // Sources 0 to 3 follow the order setLevels takes: output peak, output RMS, input peak, input
    // RMS.
    const float expected[] = { -3.0f, -9.0f, -12.0f, -18.0f };

    for (int source = 0; source < 4; ++source)
    {
        editor->selectMeterSource (source);
        tick();
        EXPECT_EQ (bargraph().targetDb, expected[source]) << source;
    }

    editor->selectMeterSource (norvtolm::outputPeak);
    setLevels (12.0f, 0.0f, 0.0f, 0.0f);
    tick();
    // 12 dB is above the scale's top, so the target stops at 10.
    EXPECT_EQ (bargraph().targetDb, 10.0f);

    setLevels (-140.0f, 0.0f, 0.0f, 0.0f);
    tick();
    // -140 dB is below the bottom, so the target stops at -100.
    EXPECT_EQ (bargraph().targetDb, -100.0f);
}

// The refresh on its own timer, with the message loop running as in a host:
// the meters and the readout follow the audio 24 times a second.
TEST_F (RefreshTest, TheRefreshRunsOnItsOwnTimerEvery41Milliseconds)
{
    // 41 ms is about 1000 / 24.
    EXPECT_EQ (editor->getTimerInterval(), 41);

    editor->toggleShowMeterValue();
    parameter (ParameterIds::compOn).setValueNotifyingHost (1.0f);
    setLevels (-6.0f, -100.0f, -100.0f, -100.0f);
    processor.compGrDb = 8.0f;

    // Nothing here calls tick, so only the editor's own timer, running in the message loop, can
    // move shownDb, the readout and the lamps.
    EXPECT_TRUE (waitUntil ([this]
                            { return bargraph().shownDb == -6.0f && readoutText() == "-6.0" && lamps ("tolm_lcMeter3").level == 8.0f; }))
        << bargraph().shownDb << " dB on the bargraph, " << readoutText() << " on the readout, "
        << lamps ("tolm_lcMeter3").level << " dB on the lamps";
}

TEST_F (RefreshTest, TheReadoutHoldsThePeakUntilAClickOrANewSource)
{
    tick();
    // Until toggleShowMeterValue the readout stays hidden, even after a tick.
    EXPECT_FALSE (readout().isVisible());

    editor->toggleShowMeterValue();
    setLevels (-100.0f, -100.0f, -20.0f, -100.0f);
    tick();
    EXPECT_TRUE (readout().isVisible());
    // The default source is output peak, whose -100 dB shows as the floor text rather than a
    // number.
    EXPECT_EQ (readoutText(), juce::String (juce::CharPointer_UTF8 ("-\xe2\x88\x9e")));

    setLevels (12.0f, -100.0f, -20.0f, -100.0f);
    tick();
    // 12 dB becomes the held peak.
    EXPECT_EQ (readoutText(), "12.0");

    setLevels (-30.04f, -100.0f, -20.0f, -100.0f);
    tick();
    // A lower level does not replace the held 12.0.
    EXPECT_EQ (readoutText(), "12.0");

    // A click on the readout (which passes clicks to the window) starts again.
    editor->mouseDown (pressOnEditor (readout().getBounds().getCentre().toFloat()));
    tick();
    // After the click the next tick holds from the current -30.04, shown to one decimal.
    EXPECT_EQ (readoutText(), "-30.0");

    editor->selectMeterSource (norvtolm::inputPeak);
    tick();
    // A change of source resets too: input peak's -20 shows at once.
    EXPECT_EQ (readoutText(), "-20.0");
}

TEST_F (RefreshTest, AClickWhereTheHiddenReadoutWouldBeChangesNothing)
{
    setLevels (6.0f, -100.0f, -100.0f, -100.0f);
    tick();
    editor->mouseDown (pressOnEditor (readout().getBounds().getCentre().toFloat()));
    editor->toggleShowMeterValue();
    tick();

    // The click came while the readout was hidden and did nothing, and the peak kept since the
    // first tick shows once it is visible.
    EXPECT_EQ (readoutText(), "6.0");
}

TEST_F (RefreshTest, LampsAndModeButtonsFollowTheirSections)
{
    struct Case
    {
        float compOn, gateMode, linkMode;
        float compLevel, gateLevel;
        const char* gateCaption;
        const char* gateButton;
        bool gateButtonOn;
        const char* linkButton;
    };

    // Gate mode 0 reads OFF under an EXP caption, 0.5 reads EXP and 1.0 GATE; a section's lamps
    // show its gain reduction only while it is on, the gate's -30 as 30; link mode 1 reads STEREO
    // and lights that button.
    const Case cases[] = {
        { 0, 0.0f, 0, 0, 0, "EXP", "OFF", false, "DUAL" },
        { 1, 0.5f, 0, 12, 30, "EXP", "EXP", true, "DUAL" },
        { 1, 1.0f, 1, 12, 30, "GATE", "GATE", true, "STEREO" },
        { 0, 1.0f, 1, 0, 30, "GATE", "GATE", true, "STEREO" },
    };

    processor.compGrDb = 12.0f;
    // Set once: the cases differ only in parameters, so each lamp value depends on whether its
    // section is on.
    processor.gateGrDb = -30.0f;

    for (auto& c : cases)
    {
        parameter (ParameterIds::compOn).setValueNotifyingHost (c.compOn);
        parameter (ParameterIds::gateMode).setValueNotifyingHost (c.gateMode);
        parameter (ParameterIds::linkMode).setValueNotifyingHost (c.linkMode);
        tick();

        EXPECT_EQ (lamps ("tolm_lcMeter3").level, c.compLevel);
        EXPECT_EQ (lamps ("tolm_expMeter3").level, c.gateLevel);
        EXPECT_EQ (lamps ("tolm_expMeter3").label, c.gateCaption);
        EXPECT_EQ (child<juce::Button> ("tolm_gateGateB").getButtonText(), c.gateButton);
        EXPECT_EQ (child<juce::Button> ("tolm_gateGateB").getToggleState(), c.gateButtonOn);
        EXPECT_EQ (child<juce::Button> ("tolm_linkMode").getButtonText(), c.linkButton);
        EXPECT_EQ (child<juce::Button> ("tolm_linkMode").getToggleState(), juce::String (c.linkButton) == "STEREO");
    }
}

TEST_F (RefreshTest, TheGateButtonReadsGateUntilTheFirstTick)
{
    // Before any tick the button shows GATE though the gate is off; the first tick sets OFF.
    EXPECT_EQ (child<juce::Button> ("tolm_gateGateB").getButtonText(), "GATE");
    tick();
    EXPECT_EQ (child<juce::Button> ("tolm_gateGateB").getButtonText(), "OFF");
}

TEST_F (RefreshTest, TheMonoBadgeShowsWhileForceMonoIsOn)
{
    const auto badgePixel = [this]
    {
        return editor->createComponentSnapshot (editor->getLocalBounds()).getPixelAt (213, 527);
    };

    // The sampled point lies on the mono badge, which must not show the badge colour until force
    // mono is on.
    EXPECT_NE (badgePixel(), juce::Colour (0xffe2882a));

    editor->toggleForceMono();
    EXPECT_EQ (rawValue (ParameterIds::forceMono), 1.0f);
    EXPECT_EQ (badgePixel(), juce::Colour (0xffe2882a));

    editor->applyScale (2.0f);
    // At scale 2 the same badge point is sampled at about twice its coordinates.
    EXPECT_EQ (editor->createComponentSnapshot (editor->getLocalBounds()).getPixelAt (426, 1055), juce::Colour (0xffe2882a));
}
}
