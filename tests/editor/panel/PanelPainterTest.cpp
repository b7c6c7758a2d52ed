/*
 * Compares PanelPainter, which caches the panel, against drawPanel painting directly, pixel for
 * pixel. render paints into a clear image under an optional device transform and clip. painterAt
 * and directlyAt wrap the two painting paths. differences returns the bounding box of every
 * differing pixel, so an empty result means the images are identical. The checks cover three
 * editor sizes, repeated paints, a partial repaint, several device scales, column brightness, the
 * logo's area and a logo that fails to decode.
 */
#include "editor/panel/PanelPainter.h"

#include "editor/panel/NoiseTexture.h"
#include "editor/panel/PanelDrawing.h"

#include <NorvResources.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace norvsum
{
namespace
{
    struct EditorSize
    {
        int width, height;
    };

    // Scale 1, 2 and 1.75 (the last not a whole number of pixels per unit).
    constexpr EditorSize sizes[] = { { 470, 550 }, { 940, 1100 }, { 822, 962 } };

    using Paint = std::function<void (juce::Graphics&)>;

    // Paints into a clear image of the given size, on a device that maps the
    // editor's units to pixels with the given transform, within the given area.
    juce::Image render (EditorSize size, const Paint& paint, juce::AffineTransform device = {}, juce::Rectangle<int> area = {})
    {
        juce::Image image (juce::Image::ARGB, size.width, size.height, true);
        juce::Graphics g (image);

        // An empty area means no clip at all.
        if (! area.isEmpty())
            g.reduceClipRegion (area);

        // The clip is set before the transform, so the area is in device pixels while the painting
        // is in editor units.
        g.addTransform (device);
        paint (g);
        return image;
    }

    Paint painterAt (PanelPainter& painter, EditorSize editor)
    {
        // The painter is captured by reference, so it must outlive the returned Paint.
        return [&painter, editor] (juce::Graphics& g)
        { painter.paint (g, editor.width, editor.height); };
    }

    Paint directlyAt (EditorSize editor)
    {
        return [editor] (juce::Graphics& g)
        { drawPanel (g, editor.width, editor.height, makeNoiseTexture(), sharedLogo()); };
    }

    juce::Image paintedBy (PanelPainter& painter, EditorSize size)
    {
        return render (size, painterAt (painter, size));
    }

    // The smallest rectangle holding every pixel in which the images differ.
    juce::Rectangle<int> differences (const juce::Image& a, const juce::Image& b)
    {
        juce::Rectangle<int> area;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });

        return area;
    }

    float brightnessAt (const juce::Image& image, float designX, float designY)
    {
        // At 940 px wide the scale is 2, so design point (79, 200) is read at pixel (158, 400).
        const auto scale = (float) image.getWidth() / 470.0f;
        return image.getPixelAt ((int) (designX * scale), (int) (designY * scale)).getBrightness();
    }
}

TEST (PanelPainter, CachedPanelHasThePixelsOfDirectPainting)
{
    for (const auto size : sizes)
    {
        PanelPainter painter;
        const auto direct = render (size, directlyAt (size));

        // The first paint draws the panel image, the second only composites it.
        for (int paint = 0; paint < 2; ++paint)
            EXPECT_TRUE (differences (paintedBy (painter, size), direct).isEmpty()) << size.width << " wide, paint " << paint;
    }
}

TEST (PanelPainter, TwoPanelsAreIdentical)
{
    for (const auto size : sizes)
    {
        PanelPainter first, second;
        // Two painters with separate caches must still produce identical pixels.
        EXPECT_TRUE (differences (paintedBy (first, size), paintedBy (second, size)).isEmpty()) << size.width << " wide";
    }
}

TEST (PanelPainter, RepaintOfAnAreaDrawsTheSamePixelsThere)
{
    const EditorSize size { 940, 1100 };
    PanelPainter painter;
    const auto whole = paintedBy (painter, size);

    // For example the output bargraph's area, which repaints 30 times a second.
    const juce::Rectangle<int> area (820, 120, 80, 600);
    // Both images use the same clip: one painted by the painter, the other a copy of the whole
    // panel. Only the area can hold pixels, and outside it both stay clear.
    const auto part = render (size, painterAt (painter, size), {}, area);
    const auto partOfWhole = render (
        size, [&] (juce::Graphics& g)
        { g.drawImageAt (whole, 0, 0); },
        {}, area);
    EXPECT_TRUE (differences (part, partOfWhole).isEmpty());
}

TEST (PanelPainter, ColumnsAreRaisedAboveTheDarkBackground)
{
    const EditorSize size { 470, 550 };
    PanelPainter painter;
    const auto panel = paintedBy (painter, size);

    // The column centres are 156 units apart, and the gaps sit between them. At y 200 each column
    // must beat each gap by more than 0.1 in brightness.
    const float columnCentres[] = { 79.0f, 235.0f, 391.0f };
    const float gaps[] = { 157.0f, 313.0f };

    for (const auto x : columnCentres)
        for (const auto gap : gaps)
            EXPECT_GT (brightnessAt (panel, x, 200.0f), brightnessAt (panel, gap, 200.0f) + 0.1f);
}

TEST (PanelPainter, LogoFillsItsSquareAtScaleTwo)
{
    const EditorSize size { 940, 1100 };
    PanelPainter withLogo, withoutLogo (juce::Image {});
    const auto logoArea = differences (paintedBy (withLogo, size), paintedBy (withoutLogo, size));

    // At scale 2 this is the square at 311, 467 with side 55 in editor units.
    EXPECT_EQ (logoArea, juce::Rectangle<int> (622, 934, 110, 110));
}

TEST (PanelPainter, LogoThatDoesNotDecodeLeavesThePlainPanel)
{
    // The embedded logo cut off half-way.
    const auto brokenLogo = prepareLogo (NorvResources::logo_png, (size_t) NorvResources::logo_pngSize / 2);
    const juce::Image clearLogo (juce::Image::ARGB, 500, 500, true);

    for (const auto size : sizes)
    {
        PanelPainter broken (brokenLogo), invisible (clearLogo);
        // A logo that fails to decode must paint exactly as a fully transparent one does.
        EXPECT_TRUE (differences (paintedBy (broken, size), paintedBy (invisible, size)).isEmpty()) << size.width << " wide";
    }
}

TEST (PanelPainter, HighDensityDisplayGetsDevicePixels)
{
    // One editor unit covers this many device pixels.
    for (const auto deviceScale : { 1.25f, 1.5f, 2.0f })
    {
        const EditorSize editor { 470, 550 };
        // Rounding up gives, for 1.25, 588 by 688 device pixels from 587.5 by 687.5.
        const EditorSize device { (int) std::ceil (470.0f * deviceScale), (int) std::ceil (550.0f * deviceScale) };
        const auto toDevice = juce::AffineTransform::scale (deviceScale);
        PanelPainter painter;

        // The painter receives the editor size but draws under the device scale, and must match
        // direct painting at device resolution.
        const auto cached = render (device, painterAt (painter, editor), toDevice);
        EXPECT_TRUE (differences (cached, render (device, directlyAt (editor), toDevice)).isEmpty()) << deviceScale;
    }
}
}
