/*
 * Tests that SwitchLedGeometry centres a square LED one pixel smaller than the switch's shorter
 * side, and never of negative size.
 */
#include "editor/lookandfeel/SwitchLedGeometry.h"
#include "tests/editor/lookandfeel/ExpectRectangle.h"

#include <gtest/gtest.h>

namespace
{
using norvtolm::SwitchLedGeometry;

TEST (SwitchLedGeometry, LedIsCentredWithTheShorterSideLessOnePixel)
{
    const struct
    {
        float width, height;
        juce::Rectangle<float> square;
    } cases[] = {
        { 11.0f, 11.0f, { 0.5f, 0.5f, 10.0f, 10.0f } },
        { 20.0f, 11.0f, { 5.0f, 0.5f, 10.0f, 10.0f } },
        { 11.0f, 30.0f, { 0.5f, 10.0f, 10.0f, 10.0f } },
        // A switch smaller than a pixel gets no LED rather than a negative one.
        { 0.0f, 0.0f, { 0.0f, 0.0f, 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        // For 20 × 11 the side is 11 − 1 = 10, placed at x = 10 − 5 = 5 and y = 5.5 − 5 = 0.5.
        const SwitchLedGeometry led (c.width, c.height);
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        expectRectangle (led.square, c.square);
        EXPECT_FLOAT_EQ (led.size, c.square.getWidth());
        EXPECT_EQ (led.centre, juce::Point<float> (c.width / 2.0f, c.height / 2.0f));
    }
}
}
