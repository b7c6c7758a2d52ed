/*
 * Tests KnobGeometry, which derives a rotary knob's centre, radii and angles from an area, a value
 * proportion and start and end angles. Tables check the scale arc split into pieces around mark
 * angles, the parsing of comma-separated mark text, and the choice of a dark or white pointer from
 * a cap's hue and brightness. arcFor builds a 42 px knob and flattens scaleArc's segments into
 * angle pairs, which expectArc compares within 1e-5 radians.
 */
#include "editor/lookandfeel/KnobGeometry.h"

#include <gtest/gtest.h>

namespace
{
using norvtolm::KnobGeometry;

// These angles are in radians, near π/4 and 7π/4, measured clockwise from 12 o'clock as the first
// test shows.
constexpr float start = 0.785f, end = 5.498f;

std::vector<std::pair<float, float>> arcFor (std::vector<float> marks, float from = start, float to = end)
{
    // The area and the zero proportion play no part in the arc; only from and to are varied.
    const KnobGeometry knob ({ 0, 0, 42, 42 }, 0.0f, from, to);
    std::vector<std::pair<float, float>> pieces;

    for (auto segment : knob.scaleArc (std::move (marks)))
        pieces.emplace_back (segment.from, segment.to);

    return pieces;
}

void expectArc (const std::vector<std::pair<float, float>>& actual, const std::vector<std::pair<float, float>>& expected)
{
    // The assertion stops here so that the loop never indexes past the shorter vector.
    ASSERT_EQ (actual.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (actual[i].first, expected[i].first, 1.0e-5f) << "piece " << i;
        EXPECT_NEAR (actual[i].second, expected[i].second, 1.0e-5f) << "piece " << i;
    }
}

TEST (KnobGeometry, MeasuresFollowTheArea)
{
    const KnobGeometry knob ({ 10, 20, 40, 40 }, 0.25f, start, end);
    EXPECT_FLOAT_EQ (knob.centreX, 30.0f);
    EXPECT_FLOAT_EQ (knob.centreY, 40.0f);
    EXPECT_FLOAT_EQ (knob.scaleRadius, 17.5f);
    EXPECT_FLOAT_EQ (knob.bodyRadius, 12.6f);
    EXPECT_FLOAT_EQ (knob.capRadius, 10.08f);
    // With proportion 0.25 the pointer sits a quarter of the way from start to end: 0.785 + 0.25 ×
    // 4.713 ≈ 1.963.
    EXPECT_FLOAT_EQ (knob.valueAngle, start + 0.25f * (end - start));

    // Rotary angles run clockwise from 12 o'clock.
    const auto up = knob.pointAt (0.0f, 10.0f), right = knob.pointAt (juce::MathConstants<float>::halfPi, 10.0f);
    // The centre is (30, 40); angle 0 at radius 10 lands 10 px above it and π/2 lands 10 px to its
    // right, so y grows downward.
    EXPECT_NEAR (up.x, 30.0f, 1.0e-5f);
    EXPECT_NEAR (up.y, 30.0f, 1.0e-5f);
    EXPECT_NEAR (right.x, 40.0f, 1.0e-5f);
    EXPECT_NEAR (right.y, 40.0f, 1.0e-5f);
}

TEST (KnobGeometry, ReversedAnglesTurnTicksAndPointerButNotTheArc)
{
    // The start angle is larger than the end angle here.
    const KnobGeometry knob ({ 0, 0, 42, 42 }, 0.25f, 5.4978f, 0.7854f);
    EXPECT_FLOAT_EQ (knob.tickAngle (0), 5.4978f);
    EXPECT_FLOAT_EQ (knob.tickAngle (KnobGeometry::numTicks - 1), 0.7854f);
    EXPECT_FLOAT_EQ (knob.valueAngle, 5.4978f - 0.25f * (5.4978f - 0.7854f));
    // lo and hi hold the smaller and larger angle whichever order they are given in, and the arc
    // runs from lo to hi.
    EXPECT_FLOAT_EQ (knob.lo, 0.7854f);
    EXPECT_FLOAT_EQ (knob.hi, 5.4978f);
    expectArc (arcFor ({}, 5.4978f, 0.7854f), { { 0.7854f, 5.4978f } });
}

TEST (KnobGeometry, ScaleArcLeavesGapsAroundInteriorMarks)
{
    // Each interior mark cuts 0.24 radians on either side, so a mark at 3.0 leaves pieces ending
    // at 2.76 and starting at 3.24. Marks within 0.01 of an end or outside the range cut nothing.
    // Marks are used in sorted order, and a mark 0.1 inside an end leaves a piece that reaches
    // 0.14 past that end.
    const struct
    {
        const char* name;
        std::vector<float> marks;
        std::vector<std::pair<float, float>> pieces;
    } cases[] = {
        { "no marks", {}, { { start, end } } },
        { "marks at, near or beyond the ends", { start, start + 0.005f, start + 0.01f, end - 0.005f, end, -1.0f, 7.0f }, { { start, end } } },
        { "one mark", { 3.0f }, { { start, 2.76f }, { 3.24f, end } } },
        { "marks 0.3 apart leave a short piece", { 2.0f, 2.3f }, { { start, 1.76f }, { 2.06f, 2.24f }, { 2.54f, end } } },
        { "marks 0.44 apart leave none", { 2.0f, 2.44f }, { { start, 1.76f }, { 2.68f, end } } },
        { "marks 0.48 apart leave none", { 2.0f, 2.48f }, { { start, 1.76f }, { 2.72f, end } } },
        { "marks 0.52 apart leave none", { 2.0f, 2.52f }, { { start, 1.76f }, { 2.76f, end } } },
        { "marks 0.6 apart", { 2.0f, 2.6f }, { { start, 1.76f }, { 2.24f, 2.36f }, { 2.84f, end } } },
        { "marks in any order", { 2.3f, 4.0f, 2.0f }, { { start, 1.76f }, { 2.06f, 2.24f }, { 2.54f, 3.76f }, { 4.24f, end } } },
        { "a mark just inside the start turns the first piece around", { start + 0.1f }, { { start - 0.14f, start }, { start + 0.34f, end } } },
        { "a mark just inside the end turns the last piece around", { end - 0.1f }, { { start, end - 0.34f }, { end, end + 0.14f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectArc (arcFor (c.marks), c.pieces);
    }
}

TEST (KnobGeometry, ParsesScaleMarkText)
{
    // Empty text gives no marks, and the trailing comma adds none.
    EXPECT_TRUE (KnobGeometry::parseMarks ({}).empty());
    EXPECT_EQ (KnobGeometry::parseMarks ("0.7854,5.4978,"), (std::vector<float> { 0.7854f, 5.4978f }));
    // Empty tokens are skipped; a token that is no number counts as 0.
    EXPECT_EQ (KnobGeometry::parseMarks (",2.5,,x,-1"), (std::vector<float> { 2.5f, 0.0f, -1.0f }));
}

TEST (KnobGeometry, PointerIsDarkOnlyOnLightOrangeAndYellowCaps)
{
    // The boundaries are exclusive: the pointer is dark only when the hue lies strictly between
    // 0.04 and 0.13 and the brightness is above 0.45.
    const struct
    {
        float hue, brightness;
        bool dark;
    } cases[] = {
        { 0.08f, 0.8f, true },
        { 0.04f, 0.8f, false },
        { 0.13f, 0.8f, false },
        { 0.0401f, 0.8f, true },
        { 0.1299f, 0.8f, true },
        { 0.08f, 0.45f, false },
        { 0.08f, 0.4501f, true },
        { 0.5f, 0.9f, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (KnobGeometry::pointerIsDark (c.hue, c.brightness), c.dark) << c.hue << ", " << c.brightness;

    // The panel's orange knob gets the dark pointer, the red one the white.
    EXPECT_EQ (KnobGeometry::pointerColour (KnobGeometry::capColour (juce::Colour (0xffe2882a))), juce::Colour (0xf51c2024));
    EXPECT_EQ (KnobGeometry::pointerColour (KnobGeometry::capColour (juce::Colour (0xffd2372a))), juce::Colour (0xf5ffffff));
}
}
