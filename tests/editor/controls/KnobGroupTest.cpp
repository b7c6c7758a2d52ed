/*
 * Checks how a KnobGroup lays out its knob, labels and scale marks. A group is built from a
 * parameter id, a name, the parameter's range, its marks and the start and end angles of the
 * travel. Each resize sets the knob bounds, the centre and radius, the label bounds, the placed
 * marks and the knob's scaleN property, which the tests read back.
 */
#include "editor/controls/KnobGroup.h"
#include "editor/layout/DesignSettings.h"
#include "processor/ParameterIds.h"
#include "processor/TolmStripProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

using norvtolm::KnobGroup;
using norvtolm::ScaleMark;

namespace
{
class KnobGroupTest : public ::testing::Test
{
protected:
    // Configures the knob as a rotary with no text box, as the window does; the group is made
    // visible because getComponentAt finds nothing in an invisible component.
    std::unique_ptr<KnobGroup> makeGroup (const char* parameterId, std::vector<ScaleMark> marks, float start, float end)
    {
        auto group = std::make_unique<KnobGroup> (parameterId, "THR", processor.apvts.getParameterRange (parameterId), std::move (marks), start, end);
        group->knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        group->knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        group->setVisible (true);
        return group;
    }

    TolmStripProcessor processor;
};

// The rotary angle, from 12 o'clock and clockwise, at which a point lies seen
// from the knob's centre, in 0..2 pi.
float angleOf (const norvtolm::PlacedMark& mark, const KnobGroup& group)
{
    // atan2 measures clockwise from 3 o'clock because screen y grows downward, and adding half pi
    // moves zero to 12 o'clock: a point straight above gives atan2 (-r, 0) = -pi/2, so 0.
    const auto angle = std::atan2 (mark.y - group.centreY, mark.x - group.centreX) + juce::MathConstants<float>::halfPi;
    // The sum lies in -pi/2..3pi/2, so points in the upper-left quadrant come out negative and are
    // wrapped.
    return angle < 0.0f ? angle + juce::MathConstants<float>::twoPi : angle;
}
}

TEST_F (KnobGroupTest, KnobIsCentredWithRoomForTheScaleAndNeverBelowSixteenPixels)
{
    // In every case the radius is one less than half the knob side (42 gives 20, 16 gives 7, 54
    // gives 26), and the centre is the knob's centre: 23 + 21 = 44, 21 + 21 = 42.
    const struct
    {
        int width, height;
        juce::Rectangle<int> knob;
        float centreX, centreY, radius;
    } cases[] = {
        { 88, 84, { 23, 21, 42, 42 }, 44.0f, 42.0f, 20.0f },
        { 40, 40, { 12, 12, 16, 16 }, 20.0f, 20.0f, 7.0f },
        { 41, 45, { 12, 14, 16, 16 }, 20.0f, 22.0f, 7.0f },
        { 120, 84, { 33, 15, 54, 54 }, 60.0f, 42.0f, 26.0f },
    };

    auto group = makeGroup (ParameterIds::compThr, {}, 5.498f, 0.785f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        group->setSize (c.width, c.height);
        EXPECT_EQ (group->knob.getBounds(), c.knob);
        EXPECT_EQ (group->centreX, c.centreX);
        EXPECT_EQ (group->centreY, c.centreY);
        EXPECT_EQ (group->radius, c.radius);
    }
}

TEST_F (KnobGroupTest, LabelsTakeTheirLayoutRowsElseTheTopAndBottomStrips)
{
    auto group = makeGroup (ParameterIds::compThr, {}, 5.498f, 0.785f);
    EXPECT_EQ (group->id, "tolm_compThr");

    group->setSize (88, 84);
    EXPECT_EQ (group->nameLabel.getBounds(), juce::Rectangle<int> (0, 0, 88, 12));
    EXPECT_EQ (group->valueLabel.getBounds(), juce::Rectangle<int> (0, 72, 88, 12));
    EXPECT_TRUE (group->nameLabel.isVisible());
    EXPECT_FALSE (group->valueLabel.isVisible());
    EXPECT_EQ (group->nameLabel.text, "THR");

    // The shared settings singleton holds per-label rows keyed by the group id plus _n and _v;
    // they exist only around the resize, so no other test sees them.
    auto& rows = norvsum::DesignSettings::instance().defaultBounds;
    rows["tolm_compThr_n"] = { 10, 60, 68, 10 };
    rows["tolm_compThr_v"] = { 4, 2, 80, 11 };
    // The height changes from 84 to 86 so the layout really runs again; the bounds read after the
    // rows are erased show they are taken at layout time and kept.
    group->setSize (88, 86);
    rows.erase ("tolm_compThr_n");
    rows.erase ("tolm_compThr_v");

    EXPECT_EQ (group->nameLabel.getBounds(), juce::Rectangle<int> (10, 60, 68, 10));
    EXPECT_EQ (group->valueLabel.getBounds(), juce::Rectangle<int> (4, 2, 80, 11));
}

TEST_F (KnobGroupTest, MarksFollowTheTaperAndStopAtTheEndsOfTheTravel)
{
    // The threshold knob turns counter-clockwise, from 5.498 down to 0.785.
    auto group = makeGroup (ParameterIds::compThr,
                            { { -10.0f, "-10" }, { 2.0f, "+2" }, { 20.0f, "+20" }, { -40.0f, "below" }, { 50.0f, "above" } },
                            5.498f, 0.785f);
    group->setSize (88, 84);

    // -10 and +20 sit at the two ends, and +2, 12 of the 30 dB up from -10, lands a third of the
    // way at 3.927, so placement follows the range's mapping, not a straight dB scale; -40 and 50
    // stop at the ends.
    const float angles[] = { 5.498f, 5.498f - (5.498f - 0.785f) / 3.0f, 0.785f, 5.498f, 0.785f };
    ASSERT_EQ (group->placedMarks.size(), std::size (angles));

    for (size_t i = 0; i < std::size (angles); ++i)
    {
        const auto& mark = group->placedMarks[i];
        SCOPED_TRACE (mark.text);
        EXPECT_EQ (mark.text, group->marks[i].text);
        // Every mark sits 23 px from the centre, 3 px outside the knob radius of 20.
        EXPECT_NEAR (std::hypot (mark.x - 44.0f, mark.y - 42.0f), 23.0f, 1e-4f);
        EXPECT_NEAR (angleOf (mark, *group), angles[i], 1e-3f);
    }

    EXPECT_EQ (group->knob.getProperties()["scaleN"].toString(), "5.4980,3.9270,0.7850,5.4980,0.7850,");
}

TEST_F (KnobGroupTest, ScaleAnglesAreWrittenWithFourDecimalsAndATrailingComma)
{
    const struct
    {
        const char* parameterId;
        std::vector<ScaleMark> marks;
        float start, end;
        const char* scale;
    } cases[] = {
        { ParameterIds::inGain, { { 20.0f, "20" }, { 70.0f, "70" } }, 0.7854f, 5.4978f, "0.7854,5.4978," },
        { ParameterIds::m1Q, {}, 3.927f, 8.6394f, "" },
        { ParameterIds::outTrim, { { 0.0f, "0" } }, 3.927f, 8.6394f, "6.2832," },
    };

    // The outTrim mark at 0 lands at 6.2832, midway between 3.927 and 8.6394, and is written
    // unwrapped; no marks give an empty string.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameterId);
        auto group = makeGroup (c.parameterId, c.marks, c.start, c.end);
        group->setSize (88, 84);
        EXPECT_EQ (group->knob.getProperties()["scaleN"].toString(), c.scale);
    }
}

TEST_F (KnobGroupTest, OnlyTheKnobTakesClicks)
{
    auto group = makeGroup (ParameterIds::compThr, {}, 5.498f, 0.785f);
    group->setSize (88, 84);

    EXPECT_EQ (group->getComponentAt (44, 42), &group->knob);
    EXPECT_EQ (group->getComponentAt (44, 5), nullptr);
    EXPECT_EQ (group->getComponentAt (44, 78), nullptr);
    EXPECT_EQ (group->getComponentAt (3, 42), nullptr);
}
