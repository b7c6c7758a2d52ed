/*
 * Checks that a ShadowMask, made for a path, a shadow and a clip area and then drawn, paints the
 * same pixels as juce::DropShadow::drawForPath. Each case draws both ways on twin canvases under
 * the same clip and compares the whole image. The second test makes one mask for a shape and draws
 * it shifted onto a moved copy of that shape, checking both the shadow's area and the pixels.
 */
#include "editor/panel/ShadowMask.h"
#include "tests/support/PixelCount.h"

#include <gtest/gtest.h>

namespace
{
using norvsum::ShadowMask;

// Opaque 300x200 canvas of one colour, so both drawings blend over identical pixels.
juce::Image canvas()
{
    juce::Image image (juce::Image::ARGB, 300, 200, true);
    juce::Graphics (image).fillAll (juce::Colour (0xff5c6e78));
    return image;
}

struct Case
{
    const char* name;
    juce::DropShadow shadow;
    juce::Rectangle<float> shape;
    juce::Rectangle<int> clip;
};

juce::Path roundedRectangle (juce::Rectangle<float> r)
{
    juce::Path p;
    p.addRoundedRectangle (r, 5.0f);
    return p;
}

TEST (ShadowMask, DrawsThePixelsOfJucesDropShadow)
{
    // The cases vary colour, radius, offset and clip: "fractional" has non-integer edges,
    // "clipped" limits drawing to 160..210 by 60..100, "past the edge" runs to x 350 beyond the
    // 300-wide canvas, and "nothing to blur" lies wholly outside at x 400.
    const Case cases[] = {
        { "column", { juce::Colour (0x8c000000), 15, { 1, 6 } }, { 4.0f, 4.0f, 100.0f, 150.0f }, { 0, 0, 300, 200 } },
        { "fractional", { juce::Colour (0x61000000), 5, { 0, 2 } }, { 40.3f, 20.7f, 33.5f, 12.25f }, { 0, 0, 300, 200 } },
        { "clipped", { juce::Colour (0x99000000), 6, { 0, 3 } }, { 150.0f, 50.0f, 120.0f, 140.0f }, { 160, 60, 50, 40 } },
        { "small radius", { juce::Colour (0xff000000), 1, { -2, 1 } }, { 10.0f, 10.0f, 4.0f, 3.0f }, { 0, 0, 300, 200 } },
        { "past the edge", { juce::Colour (0x8c000000), 15, { 1, 6 } }, { 250.0f, 150.0f, 100.0f, 100.0f }, { 0, 0, 300, 200 } },
        { "nothing to blur", { juce::Colour (0x8c000000), 2, { 0, 0 } }, { 400.0f, 10.0f, 1.0f, 1.0f }, { 0, 0, 300, 200 } },
    };

    for (auto& c : cases)
    {
        auto byJuce = canvas(), byMask = canvas();
        const auto shape = roundedRectangle (c.shape);
        {
            juce::Graphics g (byJuce);
            g.reduceClipRegion (c.clip);
            c.shadow.drawForPath (g, shape);
        }
        {
            juce::Graphics g (byMask);
            g.reduceClipRegion (c.clip);
            // The mask is made for the graphics' clip bounds, so in the clipped case it covers
            // only the reduced region.
            ShadowMask::make (c.shadow, shape, g.getClipBounds()).draw (g, c.shadow);
        }

        EXPECT_TRUE (samePixels (byJuce, byMask, byJuce.getBounds())) << c.name;
    }
}

TEST (ShadowMask, OneMaskServesAMovedShapeOfTheSameForm)
{
    const juce::DropShadow shadow (juce::Colour (0x8c000000), 15, { 1, 6 });
    const auto first = roundedRectangle ({ 4.0f, 4.0f, 80.0f, 150.0f });
    const auto moved = roundedRectangle ({ 160.0f, 4.0f, 80.0f, 150.0f });
    // 156 is the x distance between the two shapes, 160 minus 4.
    const juce::Point<int> shift (156, 0);

    auto byJuce = canvas(), byMask = canvas();
    {
        juce::Graphics g (byJuce);
        shadow.drawForPath (g, moved);
    }

    const auto mask = ShadowMask::make (shadow, first, byMask.getBounds());
    // The shifted mask must cover exactly the area the moved shape's shadow needs, or drawing it
    // would paint a different region.
    ASSERT_EQ (norvsum::shadowArea (shadow, moved, byMask.getBounds()), mask.area + shift);
    juce::Graphics g (byMask);
    mask.draw (g, shadow, shift);

    EXPECT_TRUE (samePixels (byJuce, byMask, byJuce.getBounds()));
}
}
