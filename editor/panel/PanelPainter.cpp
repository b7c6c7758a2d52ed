/*
 * Caches the panel as an image in device pixels. paint compares the requested size and the
 * context's pixel scale with those of the cached image. When any of them differs, it calls
 * renderPanel to redraw through drawPanel. It then composites the image scaled back down by the
 * pixel scale. The noise texture is made once and kept across re-renders.
 */
#include "editor/panel/PanelPainter.h"

#include "editor/panel/NoiseTexture.h"
#include "editor/panel/PanelDrawing.h"

#include <cmath>

namespace norvsum
{
namespace
{
    int devicePixels (int units, float pixelScale)
    {
        // Rounds up so the image covers the whole editor: 101 units at scale 1.5 are 151.5, giving
        // 152 pixels.
        return (int) std::ceil ((float) units * pixelScale);
    }
}

PanelPainter::PanelPainter (juce::Image logo)
    : logoImage (std::move (logo))
{
}

void PanelPainter::paint (juce::Graphics& g, int width, int height)
{
    // On a high-density display one unit of the editor covers several device
    // pixels; the panel image holds device pixels, so it stays sharp there.
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // The negated comparison also rejects a NaN scale. An empty size draws nothing and leaves the
    // cache as it is.
    if (width <= 0 || height <= 0 || ! (pixelScale > 0.0f))
        return;

    // panelPixelScale starts at 0, so the first valid paint always renders.
    if (width != panelWidth || height != panelHeight || pixelScale != panelPixelScale)
        renderPanel (width, height, pixelScale);

    // At scale 1 the image maps pixel for pixel, so no transform is needed.
    if (pixelScale == 1.0f)
        g.drawImageAt (panelImage, 0, 0);
    else
        g.drawImageTransformed (panelImage, juce::AffineTransform::scale (1.0f / pixelScale));
}

void PanelPainter::renderPanel (int width, int height, float pixelScale)
{
    if (! noiseTexture.isValid())
        noiseTexture = makeNoiseTexture();

    // An RGB image has no alpha channel, so compositing it covers whatever lies beneath.
    panelImage = juce::Image (juce::Image::RGB, devicePixels (width, pixelScale), devicePixels (height, pixelScale), true);
    panelWidth = width;
    panelHeight = height;
    panelPixelScale = pixelScale;

    juce::Graphics g (panelImage);
    // The scale lets drawPanel work in editor units while filling device pixels.
    g.addTransform (juce::AffineTransform::scale (pixelScale));
    drawPanel (g, width, height, noiseTexture, logoImage);
}
}
