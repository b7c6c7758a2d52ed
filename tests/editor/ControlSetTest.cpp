/*
 * Tests the editor window's control set: where every element sits, the window's size, that
 * reopening keeps the layout, and that knobs, the fader and buttons stay in step with their
 * parameters in both directions. It also covers drag direction, value texts under the pull
 * switches, mode-button gestures, gestures ended by closing the window, and that scale-mark signs
 * stay visible. Each test opens a window through the fixture's openEditor(), finds controls by
 * component ID with child<Type>(), and reaches parameters through parameter() and rawValue().
 * GestureRecorder turns a parameter's gesture and value calls into text such as "begin,value
 * 0.00,end".
 */
#include "EditorFixture.h"
#include "controls/SyntheticMouse.h"

#include "editor/EditorFonts.h"
#include "processor/ParameterIds.h"
#include "tests/support/PixelCount.h"

namespace
{
using norvtolm::KnobGroup;
using norvtolm::TolmButton;

// One expected position: a component ID and its bounds in window coordinates (x, y, width,
// height), compared by exact rectangle equality.
struct Placement
{
    const char* elementId;
    juce::Rectangle<int> bounds;
};

// Where every element ends up with no layout file: knob groups 88 x 84 centred
// on their row, buttons 46 x 17 at their row's corner, elements without a row
// at their fallback, the fader and its scale fitted to the output meter.
const Placement placements[] = {
    { "tolm_lineGain", { 5, 13, 88, 84 } },
    { "tolm_inGain", { 62, 23, 88, 84 } },
    { "tolm_compThr", { 60, 232, 88, 84 } },
    { "tolm_compRatio", { 60, 298, 88, 84 } },
    { "tolm_compRel", { 60, 359, 88, 84 } },
    { "tolm_compMkp", { 60, 173, 88, 84 } },
    { "tolm_gateThr", { 2, 218, 88, 84 } },
    { "tolm_gateRange", { 2, 280, 88, 84 } },
    { "tolm_gateRel", { 2, 344, 88, 84 } },
    { "tolm_gateHyst", { 2, 161, 88, 84 } },
    { "tolm_lpfHz", { 162, 17, 88, 84 } },
    { "tolm_hpfHz", { 221, 37, 88, 84 } },
    { "tolm_hiGain", { 219, 149, 88, 84 } },
    { "tolm_hiFreq", { 159, 134, 88, 84 } },
    { "tolm_m2Gain", { 219, 236, 88, 84 } },
    { "tolm_m2Freq", { 159, 211, 88, 84 } },
    { "tolm_m2Q", { 159, 266, 88, 84 } },
    { "tolm_m1Gain", { 218, 362, 88, 84 } },
    { "tolm_m1Freq", { 158, 323, 88, 84 } },
    { "tolm_m1Q", { 219, 300, 88, 84 } },
    { "tolm_loGain", { 217, 435, 88, 84 } },
    { "tolm_loFreq", { 158, 402, 88, 84 } },
    { "tolm_outTrim", { 346, 22, 88, 84 } },
    { "tolm_phase", { 8, 98, 46, 17 } },
    { "tolm_inLine", { 57, 98, 46, 17 } },
    { "tolm_inPad", { 105, 98, 46, 17 } },
    { "tolm_compOn", { 57, 133, 46, 17 } },
    { "tolm_compFast", { 85, 428, 46, 17 } },
    { "tolm_compAuto", { 105, 152, 46, 17 } },
    { "tolm_gateFast", { 26, 416, 46, 17 } },
    { "tolm_gateInv", { 105, 133, 46, 17 } },
    { "tolm_gateKey", { 8, 133, 46, 17 } },
    { "tolm_lpfOn", { 185, 85, 46, 17 } },
    { "tolm_hpfOn", { 245, 30, 46, 17 } },
    { "tolm_eqOn", { 245, 301, 46, 17 } },
    { "tolm_hiShelf", { 242, 221, 46, 17 } },
    { "tolm_hiHiQ", { 184, 202, 46, 17 } },
    { "tolm_loShelf", { 242, 428, 46, 17 } },
    { "tolm_loHiQ", { 183, 395, 46, 17 } },
    { "tolm_eqPreDyn", { 57, 152, 46, 17 } },
    { "tolm_eqSidechain", { 184, 496, 46, 17 } },
    { "tolm_compThrPull", { 128, 283, 11, 11 } },
    { "tolm_gateThrPull", { 12, 271, 11, 11 } },
    { "tolm_gateGateB", { 8, 152, 46, 17 } },
    { "tolm_linkMode", { 56, 514, 46, 17 } },
    { "tolm_fader", { 353, 122, 74, 363 } },
    { "tolm_faderScale4", { 344, 122, 32, 363 } },
    { "tolm_outMeter", { 430, 58, 30, 457 } },
    { "tolm_meterValue", { 414, 42, 62, 13 } },
    { "tolm_lcMeter3", { 6, 462, 144, 22 } },
    { "tolm_expMeter3", { 6, 488, 144, 22 } },
    { "tolm_capInput", { 24, 10, 110, 14 } },
    { "tolm_capDyn", { 14, 118, 130, 14 } },
    { "tolm_capFilt", { 180, 10, 110, 14 } },
    { "tolm_capEq", { 171, 118, 130, 16 } },
    { "tolm_capOut", { 336, 10, 110, 14 } },
};

// Counts only the parent's direct children that dynamic_cast to Type, so a subclass of Type counts
// too and grandchildren never do.
template <typename Type>
int countChildren (juce::Component& parent)
{
    int count = 0;

    for (auto* c : parent.getChildren())
        count += dynamic_cast<Type*> (c) != nullptr ? 1 : 0;

    return count;
}

// Adds nothing to EditorFixture. Each test gets a fresh processor, and once opened a fresh window,
// which the fixture's destructor deletes before it clears the user files.
class ControlSetTest : public EditorFixture
{
};

// Checks the design size and the number of each control type, then checks every entry of
// placements against the child with that ID. The streamed elementId names the failing entry.
TEST_F (ControlSetTest, EveryElementSitsWhereTheLayoutPutsIt)
{
    auto& window = openEditor();

    EXPECT_EQ (window.getWidth(), 470);
    EXPECT_EQ (window.getHeight(), 550);
    // The table holds 23 entries of 88 x 84 knob groups and 22 buttons (20 of 46 x 17 and the two
    // 11 x 11 pull switches), which these counts match.
    EXPECT_EQ (countChildren<KnobGroup> (window), 23);
    EXPECT_EQ (countChildren<TolmButton> (window), 22);
    EXPECT_EQ (countChildren<norvtolm::DragLabel> (window), 5);

    // Walks the table rather than the children, so every entry needs a child with that ID, while a
    // child with no entry goes unchecked.
    for (auto& placement : placements)
        EXPECT_EQ (child (placement.elementId).getBounds(), placement.bounds) << placement.elementId;
}

TEST_F (ControlSetTest, TheProcessorOpensThisWindowAtItsDesignSize)
{
    // Builds the window as a host does, through createEditor(). This unique_ptr owns that window
    // and deletes it at the end of the test, apart from the fixture's editor member.
    std::unique_ptr<juce::AudioProcessorEditor> opened (processor.createEditor());

    // ASSERT ends the test here if the window is of another type, so the bounds check never runs
    // on it.
    ASSERT_NE (dynamic_cast<TolmEditor*> (opened.get()), nullptr);
    EXPECT_EQ (opened->getBounds(), juce::Rectangle<int> (0, 0, 470, 550));
}

// Records every child's bounds by component ID, then opens a second window. openEditor's
// assignment to the unique_ptr deletes the first window.
TEST_F (ControlSetTest, ReopeningTheWindowGivesTheSameLayout)
{
    std::map<juce::String, juce::Rectangle<int>> first;

    for (auto* c : openEditor().getChildren())
        first[c->getComponentID()] = c->getBounds();

    openEditor();

    // operator[] inserts an empty rectangle for an ID the first window lacked, so a child new to
    // the second window fails unless its bounds are empty.
    for (auto* c : editor->getChildren())
        EXPECT_EQ (c->getBounds(), first[c->getComponentID()]) << c->getComponentID();
}

// Covers each child that is a KnobGroup (through its knob) or is itself a Slider (the fader). It
// checks host to slider, then slider to host. Only the groups are counted, so the fader is not
// among the 23.
TEST_F (ControlSetTest, EveryKnobAndTheFaderDriveTheirParameterAndFollowTheHost)
{
    openEditor();
    int knobs = 0;

    for (auto* c : editor->getChildren())
    {
        auto* group = dynamic_cast<KnobGroup*> (c);
        auto* slider = group != nullptr ? static_cast<juce::Slider*> (&group->knob) : dynamic_cast<juce::Slider*> (c);

        if (slider == nullptr)
            continue;

        // Strips the prefix: "tolm_compThr" gives "compThr", the parameter ID.
        const auto id = c->getComponentID().fromFirstOccurrenceOf ("tolm_", false, false);
        auto& p = parameter (id.toRawUTF8());
        knobs += group != nullptr ? 1 : 0;

        // Host side: a normalised 0.25 must already show on the slider as its plain value, with no
        // message loop run in between.
        p.setValueNotifyingHost (0.25f);
        EXPECT_FLOAT_EQ ((float) slider->getValue(), p.convertFrom0to1 (0.25f)) << id;

        // Control side: sendNotificationSync runs the slider's listeners before setValue returns,
        // so the parameter must read 0.75 normalised right away. The 1e-4 tolerance allows for
        // rounding.
        slider->setValue (p.convertFrom0to1 (0.75f), juce::sendNotificationSync);
        EXPECT_NEAR (p.getValue(), 0.75f, 1.0e-4f) << id;

        if (group != nullptr)
        {
            // An Alt-click returns the knob to its parameter's default.
            EXPECT_TRUE (group->knob.altToggle) << id;
            // toggleValue is in plain units, so the default is converted from normalised before
            // comparing.
            EXPECT_FLOAT_EQ ((float) group->knob.toggleValue, p.convertFrom0to1 (p.getDefaultValue())) << id;
        }
    }

    EXPECT_EQ (knobs, 23);
}

// Covers only buttons whose click toggles their state. Host 1.0 must turn each one on. Turning it
// off from the control must then write a raw 0 inside exactly one begin/value/end gesture.
TEST_F (ControlSetTest, EveryToggleAndPullSwitchDrivesItsParameterAndFollowsTheHost)
{
    openEditor();
    int bound = 0;

    for (auto* c : editor->getChildren())
    {
        auto* button = dynamic_cast<TolmButton*> (c);
        const auto id = c->getComponentID().fromFirstOccurrenceOf ("tolm_", false, false);

        // The mode buttons step their parameters themselves.
        if (button == nullptr || ! button->getClickingTogglesState())
            continue;

        ++bound;
        auto& p = parameter (id.toRawUTF8());

        p.setValueNotifyingHost (1.0f);
        EXPECT_TRUE (button->getToggleState()) << id;

        // The recorder starts after the host write, so only the control's change is recorded.
        GestureRecorder recorder (p);
        button->setToggleState (false, juce::sendNotificationSync);
        EXPECT_EQ (rawValue (id.toRawUTF8()), 0.0f) << id;
        EXPECT_EQ (recorder.events.joinIntoString (","), "begin,value 0.00,end") << id;
    }

    // 20 is the 22 buttons less the two mode buttons, tolm_gateGateB and tolm_linkMode, whose
    // clicks do not toggle.
    EXPECT_EQ (bound, 20);
}

// Among the 23 knob groups, only tolm_compThr and tolm_lpfHz may have invertY set. group->id holds
// the full component ID, prefix included.
TEST_F (ControlSetTest, OnlyTheCounterClockwiseKnobsInvertTheirDrag)
{
    openEditor();

    for (auto* c : editor->getChildren())
    {
        if (auto* group = dynamic_cast<KnobGroup*> (c))
        {
            EXPECT_EQ (group->knob.invertY, group->id == "tolm_compThr" || group->id == "tolm_lpfHz") << group->id;
        }
    }
}

// The expected texts show the pull switches shifting only the displayed value: compThr 20 reads
// "0.00" (20 lower) and gateThr -10 reads "-40.00" (30 lower). compRel reads "AUTO" at 2900 but
// shows 2899.5 as a number. All other texts have two decimals.
TEST_F (ControlSetTest, ValueTextsFollowThePullSwitchesAndShowTheAutomaticRelease)
{
    openEditor();
    auto& compThr = child<KnobGroup> ("tolm_compThr").knob;
    auto& gateThr = child<KnobGroup> ("tolm_gateThr").knob;
    auto& compRel = child<KnobGroup> ("tolm_compRel").knob;

    EXPECT_EQ (compThr.getTextFromValue (20.0), "20.00");
    EXPECT_EQ (gateThr.getTextFromValue (-10.0), "-10.00");

    // The texts are read straight after these host writes, so the knobs must take the switch state
    // when formatting, not at a later repaint.
    parameter (ParameterIds::compThrPull).setValueNotifyingHost (1.0f);
    parameter (ParameterIds::gateThrPull).setValueNotifyingHost (1.0f);

    EXPECT_EQ (compThr.getTextFromValue (20.0), "0.00");
    EXPECT_EQ (gateThr.getTextFromValue (-10.0), "-40.00");
    EXPECT_EQ (compRel.getTextFromValue (2900.0), "AUTO");
    EXPECT_EQ (compRel.getTextFromValue (2899.5), "2899.50");
    // Knobs without a pull switch, and the fader, format -3.5 unchanged as "-3.50".
    EXPECT_EQ (child<KnobGroup> ("tolm_outTrim").knob.getTextFromValue (-3.5), "-3.50");
    EXPECT_EQ (child<norvtolm::TolmFader> ("tolm_fader").getTextFromValue (-3.5), "-3.50");
}

// Calls onClick directly, not through a mouse, so only the button's own stepping is tested. From
// normalised 0, three gate clicks give 0.50, 1.00, then wrap to 0.00. Two link clicks give 1.00,
// then 0.00. Each click must be its own begin/value/end.
TEST_F (ControlSetTest, EachModeButtonClickIsOneGestureThatStepsTheChoice)
{
    openEditor();
    auto& gateButton = child<TolmButton> ("tolm_gateGateB");
    auto& linkButton = child<TolmButton> ("tolm_linkMode");
    GestureRecorder gate (parameter (ParameterIds::gateMode));
    GestureRecorder link (parameter (ParameterIds::linkMode));

    for (int click = 0; click < 3; ++click)
        gateButton.onClick();

    for (int click = 0; click < 2; ++click)
        linkButton.onClick();

    EXPECT_EQ (gate.events.joinIntoString (","), "begin,value 0.50,end,begin,value 1.00,end,begin,value 0.00,end");
    EXPECT_EQ (link.events.joinIntoString (","), "begin,value 1.00,end,begin,value 0.00,end");
    // The gate button stays unlit although its parameter moved, because clicks do not toggle mode
    // buttons.
    EXPECT_FALSE (gateButton.getToggleState());
    EXPECT_FALSE (gateButton.getClickingTogglesState());
    EXPECT_FALSE (linkButton.getClickingTogglesState());
    EXPECT_TRUE (linkButton.getTooltip().startsWith ("Stereo mode: DUAL = independent"));
    EXPECT_TRUE (child<TolmButton> ("tolm_eqSidechain").getTooltip().startsWith ("EQ into the dynamics sidechain"));
}

// Starts a drag on a knob and on the fader, then deletes the window with both presses still held.
// Each recorder must open with "begin" and close with "end".
TEST_F (ControlSetTest, ClosingTheWindowMidDragStillEndsTheGesture)
{
    openEditor();
    GestureRecorder threshold (parameter (ParameterIds::compThr));
    GestureRecorder fader (parameter (ParameterIds::fader));

    auto& knob = child<KnobGroup> ("tolm_compThr").knob;
    SyntheticMouse knobMouse (knob);
    knobMouse.press (knob.getLocalBounds().getCentre().toFloat());
    // Drags 20 px up from the knob's centre, enough for the drag to send at least one value.
    knobMouse.dragTo (knob.getLocalBounds().getCentre().toFloat() + juce::Point<float> (0.0f, -20.0f));

    auto& faderSlider = child<norvtolm::TolmFader> ("tolm_fader");
    // Presses on the cap itself: x at the fader's horizontal centre, y from capCentreY() for the
    // current value.
    const auto cap = juce::Point<float> (faderSlider.getWidth() / 2.0f, faderSlider.capCentreY (faderSlider.getValue()));
    SyntheticMouse faderMouse (faderSlider);
    faderMouse.press (cap);
    faderMouse.dragTo (cap + juce::Point<float> (0.0f, 30.0f));

    editor.reset();

    for (auto* recorder : { &threshold, &fader })
    {
        // StringArray::operator[] gives an empty string out of range, so a recorder with no events
        // fails here instead of reading past its end.
        EXPECT_EQ (recorder->events[0], "begin");
        // Requires more than two events, so at least one value must lie between "begin" and "end".
        // Otherwise the last event is compared with an empty string and fails.
        EXPECT_EQ (recorder->events.size() > 2 ? recorder->events[recorder->events.size() - 1] : juce::String(), "end");
    }
}

// The area a mark's first glyph, its sign, inks in the window, laid out as the
// mark's text is drawn: bold 8.4, centred in a 26 x 12 box on the mark.
juce::Rectangle<int> signArea (const KnobGroup& group, const juce::String& text)
{
    // Uses the first mark whose text matches and returns the ink bounds of its first glyph. These
    // are moved from group to window coordinates by adding the group's position. With no matching
    // mark it returns an empty rectangle, which the caller asserts against.
    for (const auto& mark : group.placedMarks)
    {
        if (mark.text != text)
            continue;

        juce::GlyphArrangement glyphs;
        glyphs.addCurtailedLineOfText (norvtolm::boldFont (8.4f), text, 0.0f, 0.0f, 26.0f, true);
        // Centres the text in a 26 x 12 box on the mark: a mark at (40, 50) gives a box from x 27
        // to 53 and y 44 to 56.
        glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), mark.x - 13.0f, mark.y - 6.0f, 26.0f, 12.0f, juce::Justification::centred);
        juce::Path ink;
        glyphs.getGlyph (0).createPath (ink);
        // Rounds the glyph's float bounds outwards, so the area covers every pixel the sign
        // touches.
        return ink.getBounds().getSmallestIntegerContainer() + group.getPosition();
    }

    return {};
}

// For six end marks, compares three window snapshots inside the sign's area. The sign is drawn
// when the normal window differs from one without the group's numbers. It is not covered when the
// normal window matches one with the numbers painted over everything else.
TEST_F (ControlSetTest, NoScaleMarkLosesItsSignUnderItsKnob)
{
    auto& window = openEditor();
    // Scale 1.0 and children included, so snapshot pixels map one to one onto the window
    // coordinates that signArea returns.
    const auto snapshot = [&]
    { return window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f); };

    const std::pair<const char*, const char*> marks[] = {
        { "tolm_lineGain", "-18" },
        { "tolm_lineGain", "+18" },
        { "tolm_gateThr", "-17" },
        { "tolm_gateThr", "-10" },
        { "tolm_compThr", "+14" },
        { "tolm_compThr", "+20" },
    };

    for (const auto& [id, text] : marks)
    {
        SCOPED_TRACE (juce::String (id) + " " + text);
        auto& group = child<KnobGroup> (id);
        const auto area = signArea (group, text);
        // ASSERT stops at the first mark whose text no placed mark carries, since an empty area
        // would make both pixel checks meaningless.
        ASSERT_FALSE (area.isEmpty());

        // The window without the group's numbers, and with them painted over
        // everything else.
        const auto shown = snapshot();
        group.scaleNumbers.setVisible (false);
        const auto without = snapshot();
        // Made visible again before the next mark, which may belong to the same group.
        group.scaleNumbers.setVisible (true);
        // JUCE images share their pixel data on copy, so createCopy() keeps this painting out of
        // the "without" snapshot.
        auto onTop = without.createCopy();
        {
            juce::Graphics g (onTop);
            // Offsets by the group's position, the same shift signArea adds, so the numbers land
            // where the group draws them.
            g.setOrigin (group.getPosition());
            group.scaleNumbers.paintEntireComponent (g, false);
        }

        EXPECT_FALSE (samePixels (shown, without, area)) << "no sign drawn at " << area.toString();
        EXPECT_TRUE (samePixels (shown, onTop, area)) << "the sign at " << area.toString() << " is covered";
    }
}
}
