/*
 * Checks how the panel logo is prepared. sharedLogo must return one 500 by 500 ARGB image, the
 * same object on every call. prepareLogo must keep the image's size and most alpha values, clear
 * pixels at alpha 5 or below, and turn black into a light grey. Bytes that don't fully decode must
 * give an invalid image.
 */
#include "editor/panel/PanelLogo.h"

#include "tests/editor/panel/EncodedPng.h"

#include <NorvResources.h>

#include <gtest/gtest.h>

namespace norvsum
{
namespace
{
    juce::Image prepared (const juce::MemoryBlock& png)
    {
        return prepareLogo (png.getData(), png.getSize());
    }
}

TEST (PanelLogo, EmbeddedLogoIsPreparedOncePerProcess)
{
    const auto& logo = sharedLogo();
    ASSERT_TRUE (logo.isValid());
    EXPECT_EQ (logo.getBounds(), juce::Rectangle<int> (0, 0, 500, 500));
    EXPECT_EQ (logo.getFormat(), juce::Image::ARGB);
    // The second call returns the same object, not a fresh decode.
    EXPECT_EQ (&sharedLogo(), &logo);
}

TEST (PanelLogo, LighteningKeepsShapeAndTransparency)
{
    // Alpha 5 is just below 0.02 of 255, alpha 6 just above.
    juce::Image source (juce::Image::ARGB, 4, 1, true);
    source.setPixelAt (0, 0, juce::Colour (0x05203040));
    source.setPixelAt (1, 0, juce::Colour (0x06203040));
    source.setPixelAt (2, 0, juce::Colour (0xFF000000));
    source.setPixelAt (3, 0, juce::Colour (0x80FFFFFF));

    const auto logo = prepared (encodedPng (source));
    ASSERT_EQ (logo.getBounds(), source.getBounds());

    // The pixel at alpha 5 falls below the 0.02 cut-off and becomes fully clear.
    EXPECT_EQ (logo.getPixelAt (0, 0), juce::Colour (0x00000000));
    EXPECT_EQ (logo.getPixelAt (1, 0).getAlpha(), 6);
    EXPECT_EQ (logo.getPixelAt (3, 0).getAlpha(), 0x80);

    // Black becomes a light grey a little over half-way to near-white.
    const auto black = logo.getPixelAt (2, 0);
    EXPECT_EQ (black.getAlpha(), 255);
    // 0.55 × 0xF6 ≈ 135.3, and each channel may be off by 2 from rounding.
    EXPECT_NEAR (black.getRed(), 0.55 * 0xF6, 2.0);
    EXPECT_NEAR (black.getGreen(), 0.55 * 0xF8, 2.0);
    EXPECT_NEAR (black.getBlue(), 0.55 * 0xFB, 2.0);
}

TEST (PanelLogo, BytesThatDoNotDecodeGiveNoLogo)
{
    const auto* real = NorvResources::logo_png;
    const auto realSize = static_cast<std::size_t> (NorvResources::logo_pngSize);
    const char garbage[] = "not an image at all";
    const char pngSignatureOnly[] = "\x89PNG\r\n\x1a\n";

    EXPECT_FALSE (prepareLogo (garbage, sizeof (garbage)).isValid());
    // sizeof − 1 drops the string's terminating null, so only the signature bytes go in.
    EXPECT_FALSE (prepareLogo (pngSignatureOnly, sizeof (pngSignatureOnly) - 1).isValid());
    // A null pointer with length zero must also give an invalid image.
    EXPECT_FALSE (prepareLogo (nullptr, 0).isValid());

    // Cut off in the header, in the image data and just before the end.
    for (const auto length : { std::size_t { 20 }, realSize / 2, realSize - 1 })
        EXPECT_FALSE (prepareLogo (real, length).isValid()) << length;
}
}
