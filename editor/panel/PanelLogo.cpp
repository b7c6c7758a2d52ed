/*
 * Checks the PNG bytes, decodes them and writes a lightened copy of each visible pixel into a
 * fresh ARGB image. sharedLogo keeps one such image of the embedded logo, built on its first call.
 */
#include "editor/panel/PanelLogo.h"

#include "editor/panel/PngCheck.h"

#include <NorvResources.h>

namespace norvsum
{
namespace
{
    const juce::Colour lightTone { 0xFFF6F8FB };
    constexpr float lightening = 0.55f;
    constexpr float faintestAlpha = 0.02f;
}

juce::Image prepareLogo (const void* pngData, std::size_t numBytes)
{
    // The check runs before decoding, so damaged bytes never reach the PNG reader. Either failure
    // gives a null image.
    if (! isIntactPng (pngData, numBytes))
        return {};

    const auto source = juce::ImageFileFormat::loadFrom (pngData, numBytes);

    if (! source.isValid())
        return {};

    // The image starts cleared to transparent, so any pixel the loop skips keeps alpha 0.
    juce::Image prepared (juce::Image::ARGB, source.getWidth(), source.getHeight(), true);
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (prepared, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < in.height; ++y)
    {
        for (int x = 0; x < in.width; ++x)
        {
            // Colours move 55% of the way toward lightTone, and alpha is kept. For example, a
            // black pixel's red of 0 becomes 0 + (0xF6 − 0) × 0.55 ≈ 135.
            const auto c = in.getPixelColour (x, y);

            // Nearly invisible edge pixels would otherwise turn into a pale fringe.
            if (c.getFloatAlpha() >= faintestAlpha)
                out.setPixelColour (x, y, c.interpolatedWith (lightTone, lightening).withAlpha (c.getAlpha()));
        }
    }

    return prepared;
}

const juce::Image& sharedLogo()
{
    // A function-local static is built once, on the first call, and every caller gets the same
    // image.
    static const juce::Image logo = prepareLogo (NorvResources::logo_png, static_cast<std::size_t> (NorvResources::logo_pngSize));
    return logo;
}
}
