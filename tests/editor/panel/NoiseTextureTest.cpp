/*
 * Checks the image from makeNoiseTexture: a 470 by 550 ARGB image in which every pixel is pure
 * white or pure black, with alpha no higher than 26, and more than 10000 of each. A second test
 * pins the exact alpha and colour of a few chosen pixels, including a corner that stays fully
 * clear.
 */
#include "editor/panel/NoiseTexture.h"

#include <gtest/gtest.h>

namespace norvsum
{
namespace
{
    // The highest alpha that 0.1 becomes in 8 bits.
    constexpr int maximumAlpha = 26;
}

TEST (NoiseTexture, EveryPixelIsFaintPureWhiteOrBlack)
{
    const auto texture = makeNoiseTexture();
    ASSERT_EQ (texture.getFormat(), juce::Image::ARGB);
    ASSERT_EQ (texture.getBounds(), juce::Rectangle<int> (0, 0, 470, 550));

    const juce::Image::BitmapData pixels (texture, juce::Image::BitmapData::readOnly);
    int whites = 0, blacks = 0, wrong = 0;

    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            const auto white = c.getRed() == 255 && c.getGreen() == 255 && c.getBlue() == 255;
            // A fully clear pixel reads as 0x00000000, so it counts as black here.
            const auto black = c.getRed() == 0 && c.getGreen() == 0 && c.getBlue() == 0;
            whites += white ? 1 : 0;
            blacks += black ? 1 : 0;
            // A pixel is wrong if it is neither colour, or if it is more opaque than 0.1 allows.
            wrong += (! white && ! black) || c.getAlpha() > maximumAlpha ? 1 : 0;
        }
    }

    EXPECT_EQ (wrong, 0);
    // More than 10000 of each colour, out of 470 × 550 = 258500 pixels.
    EXPECT_GT (whites, 10000);
    EXPECT_GT (blacks, 10000);
}

// Pixels computed independently from the generator's draws in single precision.
TEST (NoiseTexture, PixelsFollowTheCoarseGridAndTheGrain)
{
    struct Case
    {
        int x, y;
        bool white;
        juce::uint8 alpha;
    };

    const Case cases[] = {
        { 0, 0, true, 8 },
        { 469, 0, false, 5 },
        { 333, 77, true, 7 },
        { 235, 275, true, 7 },
        { 100, 400, true, 6 },
        { 0, 549, false, 1 },
    };

    const auto texture = makeNoiseTexture();

    for (const auto& c : cases)
    {
        const auto pixel = texture.getPixelAt (c.x, c.y);
        EXPECT_EQ (pixel.getAlpha(), c.alpha) << c.x << ", " << c.y;
        // Red alone tells the colours apart, since a right pixel is either 255 or 0 in every
        // channel.
        EXPECT_EQ (pixel.getRed(), c.white ? 255 : 0) << c.x << ", " << c.y;
    }

    // A draw so small that its alpha rounds to nothing leaves the pixel clear.
    EXPECT_EQ (texture.getPixelAt (469, 549), juce::Colour (0x00000000));
}
}
