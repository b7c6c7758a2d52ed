#include "editor/panel/PanelDrawing.h"

#include "editor/EditorFonts.h"
#include "editor/WindowScale.h"
#include "editor/panel/Screw.h"
#include "editor/panel/ShadowMask.h"

#include <algorithm>

namespace norvsum
{
namespace
{
    constexpr auto designWidth = (float) norvtolm::designWidth;

    struct Column
    {
        float x0, width;
    };

    // Left, middle and right, in painting order; each spans y = 4 to 542.
    constexpr Column columns[] = { { 4.0f, 150.0f }, { 160.0f, 150.0f }, { 316.0f, 150.0f } };
    constexpr float columnTop = 4.0f;
    constexpr float columnHeight = 538.0f;
    constexpr float columnBottom = columnTop + columnHeight;
    constexpr float cornerSize = 5.0f;

    // Screw centres relative to a column's left and right edges and the panel.
    constexpr float screwInset = 11.0f;
    constexpr float screwRows[] = { 15.0f, 531.0f };

    struct Caption
    {
        const char* text;
        int x, y, width, height;
    };

    // Beside the two threshold pull switches.
    constexpr Caption pullCaptions[] = { { "pull -30", 4, 281, 35, 9 }, { "pull -20", 119, 293, 31, 9 } };

    juce::ColourGradient vertical (juce::Colour top, float yTop, juce::Colour bottom, float yBottom, float x)
    {
        return juce::ColourGradient (top, x, yTop, bottom, x, yBottom, false);
    }

    void drawBackground (juce::Graphics& g)
    {
        g.fillAll (juce::Colour (0xFF2C363E));
        g.setGradientFill (vertical (juce::Colour (0x0DFFFFFF), 0.0f, juce::Colour (0x00FFFFFF), 275.0f, 0.0f));
        g.fillRect (0.0f, 0.0f, designWidth, 275.0f);
    }

    // Texture and the light and shade along the top and bottom edges, all
    // inside the column's rounded outline.
    void drawColumnSurface (juce::Graphics& g, const Column& column, const juce::Path& outline, const juce::Image& noiseTexture)
    {
        const auto cx = column.x0 + column.width / 2.0f;
        const juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (outline);

        // One panel-wide texture: each column shows its own part of it.
        g.drawImageAt (noiseTexture, 0, 0);

        g.setGradientFill (vertical (juce::Colour (0x1CFFFFFF), columnTop, juce::Colour (0x00FFFFFF), columnTop + 18.0f, cx));
        g.fillRect (column.x0, columnTop, column.width, 18.0f);
        g.setGradientFill (vertical (juce::Colour (0x00000000), columnBottom - 18.0f, juce::Colour (0x29000000), columnBottom, cx));
        g.fillRect (column.x0, columnBottom - 18.0f, column.width, 18.0f);
    }

    void drawColumnEdges (juce::Graphics& g, const Column& column)
    {
        const auto cx = column.x0 + column.width / 2.0f;
        auto bevel = vertical (juce::Colour (0x4CFFFFFF), columnTop, juce::Colour (0x6B000000), columnBottom, cx);
        bevel.addColour (0.5, juce::Colour (0x00000000));
        g.setGradientFill (bevel);
        g.drawRoundedRectangle (column.x0 + 0.8f, columnTop + 0.8f, std::max (column.width - 1.6f, 0.0f), columnHeight - 1.6f, cornerSize, 1.4f);

        g.setColour (juce::Colour (0x9E000000));
        g.drawRoundedRectangle (column.x0, columnTop, column.width, columnHeight, cornerSize, 1.0f);

        for (const auto y : screwRows)
            for (const auto x : { column.x0 + screwInset, column.x0 + column.width - screwInset })
                drawScrew (g, x, y);
    }

    const juce::DropShadow columnShadow { juce::Colour (0x8C000000), 15, { 1, 6 } };

    juce::Path outlineOf (const Column& column)
    {
        juce::Path outline;
        outline.addRoundedRectangle (column.x0, columnTop, column.width, columnHeight, cornerSize);
        return outline;
    }

    // The columns are alike, so the first one's blurred shadow serves the
    // others wherever the clip leaves their shadows whole.
    void drawColumnShadow (juce::Graphics& g, const juce::Path& outline, const ShadowMask& firstShadow)
    {
        const auto clip = g.getClipBounds();
        const auto shift = juce::Point<int> ((int) (outline.getBounds().getX() - outlineOf (columns[0]).getBounds().getX()), 0);

        if (shadowArea (columnShadow, outline, clip) == firstShadow.area + shift)
            firstShadow.draw (g, columnShadow, shift);
        else
            ShadowMask::make (columnShadow, outline, clip).draw (g, columnShadow);
    }

    void drawColumn (juce::Graphics& g, const Column& column, const juce::Image& noiseTexture, const ShadowMask& firstShadow)
    {
        const auto outline = outlineOf (column);
        drawColumnShadow (g, outline, firstShadow);

        const auto cx = column.x0 + column.width / 2.0f;
        g.setGradientFill (vertical (juce::Colour (0xFF758893), columnTop, juce::Colour (0xFF5C6E78), columnBottom, cx));
        g.fillRoundedRectangle (column.x0, columnTop, column.width, columnHeight, cornerSize);

        drawColumnSurface (g, column, outline, noiseTexture);
        drawColumnEdges (g, column);
    }

    // Darkens toward the sides and corners. The fill covers the whole editor:
    // beyond the gradient's radius the colour stays at its outer value.
    void drawVignette (juce::Graphics& g, int width, int height)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x00000000), 235.0f, 275.0f, juce::Colour (0x2E000000), 0.0f, 275.0f, true));
        g.fillRect (0, 0, width, height);
    }

    void drawPullCaptions (juce::Graphics& g)
    {
        g.setFont (norvtolm::boldFont (7.0f));
        g.setColour (juce::Colour (0xFFBFC4C9));

        for (const auto& caption : pullCaptions)
            g.drawText (caption.text, caption.x, caption.y, caption.width, caption.height, juce::Justification::centred, true);
    }

    // Stretched into its square, whatever the image's own size.
    void drawLogo (juce::Graphics& g, const juce::Image& logo)
    {
        if (! logo.isValid())
            return;

        // An image is drawn with the current colour's opacity; the logo is not faded.
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageTransformed (logo, juce::AffineTransform::scale (logoSquare.getWidth() / (float) logo.getWidth(), logoSquare.getHeight() / (float) logo.getHeight())
                                          .translated (logoSquare.getPosition()));
    }
}

void drawPanel (juce::Graphics& g, int width, int height, const juce::Image& noiseTexture, const juce::Image& logo)
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale ((float) width / designWidth));

    drawBackground (g);

    const auto firstShadow = ShadowMask::make (columnShadow, outlineOf (columns[0]), g.getClipBounds());

    for (const auto& column : columns)
        drawColumn (g, column, noiseTexture, firstShadow);

    drawVignette (g, width, height);
    drawPullCaptions (g);
    drawLogo (g, logo);
}
}
