/*
 * Tests LampButtonGeometry, which insets a button by one pixel and splits it into a text body and
 * a lamp strip on the right. It also picks a font height and line count for the label from the
 * button's height and any line break.
 */
#include "editor/lookandfeel/LampButtonGeometry.h"
#include "tests/editor/lookandfeel/ExpectRectangle.h"

#include <gtest/gtest.h>

namespace
{
using norvtolm::LampButtonGeometry;

TEST (LampButtonGeometry, BodyAndLampOfA40By18Button)
{
    // For 40 × 18 the inset area is 38 × 16 at (1, 1), and the allowance is 0.22 × 38 = 8.36. The
    // body is 38 − 8.36 − 0.8 = 28.84 wide. The lamp is 8.36 − 0.8 = 7.56 wide and starts at 38 +
    // 1.4 − 8.36 = 31.04, which puts its centre at 34.82.
    const LampButtonGeometry button (40.0f, 18.0f);
    EXPECT_FLOAT_EQ (button.width, 38.0f);
    EXPECT_FLOAT_EQ (button.height, 16.0f);
    EXPECT_FLOAT_EQ (button.lampAllowance, 8.36f);
    expectRectangle (button.body, { 1.0f, 1.0f, 28.84f, 16.0f });
    expectRectangle (button.lamp, { 31.04f, 1.0f, 7.56f, 16.0f });
    EXPECT_NEAR (button.lampCentre.x, 34.82f, 1.0e-4f);
    EXPECT_FLOAT_EQ (button.lampCentre.y, 9.0f);
    EXPECT_EQ (button.textArea(), juce::Rectangle<int> (1, 1, 29, 16));
}

TEST (LampButtonGeometry, LampAllowanceGrowsWithTheWidthBetweenItsLimits)
{
    // Here W is the inset width. The allowance is 0.22 W clamped to 4.5..9, but never more than W
    // itself, so W = 3 gives 3 and W = −1 gives 0. Body and lamp widths never go below zero.
    const struct
    {
        float buttonWidth, allowance, bodyWidth;
    } cases[] = {
        { 22.0f, 4.5f, 14.7f },   // 0.22 W = 4.4
        { 22.45f, 4.5f, 15.15f }, // W = 20.45, 0.22 W = 4.499
        { 32.0f, 6.6f, 22.6f },
        { 42.9f, 8.998f, 31.102f }, // W = 40.9, 0.22 W = 8.998
        { 43.0f, 9.0f, 31.2f },
        { 200.0f, 9.0f, 188.2f },
        { 6.5f, 4.5f, 0.0f }, // W = 4.5: all of it is lamp
        { 5.0f, 3.0f, 0.0f },
        { 1.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        const LampButtonGeometry button (c.buttonWidth, 17.0f);
        EXPECT_NEAR (button.lampAllowance, c.allowance, 1.0e-4f) << c.buttonWidth;
        EXPECT_NEAR (button.body.getWidth(), c.bodyWidth, 1.0e-4f) << c.buttonWidth;
        EXPECT_NEAR (button.lamp.getWidth(), std::max (c.allowance - 0.8f, 0.0f), 1.0e-4f) << c.buttonWidth;
        EXPECT_NEAR (button.lamp.getX(), button.width + 1.4f - c.allowance, 1.0e-4f) << c.buttonWidth;
    }
}

TEST (LampButtonGeometry, LineBreakChoosesTheSmallerFontAndTwoLines)
{
    // The two buttons have the same width and differ only in height, so any difference in font
    // comes from the height.
    const LampButtonGeometry small (46.0f, 17.0f), tall (46.0f, 30.0f);

    const auto single = small.textFitFor ("FAST");
    EXPECT_FLOAT_EQ (single.fontHeight, 9.9f);
    EXPECT_EQ (single.maxLines, 1);
    EXPECT_FLOAT_EQ (tall.textFitFor ("FAST").fontHeight, 11.5f);

    // Even a text that would fit on one line at the larger size.
    const auto broken = small.textFitFor ("A\nB");
    EXPECT_FLOAT_EQ (broken.fontHeight, 6.3f);
    EXPECT_EQ (broken.maxLines, 2);
    EXPECT_FLOAT_EQ (tall.textFitFor ("PRE\nEQ").fontHeight, 9.0f);
}
}
