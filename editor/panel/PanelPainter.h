#pragma once

#include "editor/panel/PanelLogo.h"

#include <juce_graphics/juce_graphics.h>

namespace norvsum
{
// Paints the window's panel (see drawPanel) at the cost of one image copy.
//
// The panel never changes while the window is open, but the window repaints
// parts of itself many times a second (the output bargraph alone 30 times),
// and drawing the panel's three blurred shadows, gradients and texture anew
// each time would cost milliseconds. So the whole panel is drawn once into an
// image of the exact device pixel size and then only composited; it is drawn
// again only when the window's size or the display's pixel scale changes.
// The pixels are the same as painting the panel directly at that size.
//
// Message thread only. The noise texture is made on the first paint.
class PanelPainter
{
public:
    // The logo to show; a null image leaves it out.
    explicit PanelPainter (juce::Image logo = sharedLogo());

    // Paints the panel of an editor of width x height, in the editor's own
    // (untransformed) coordinates.
    void paint (juce::Graphics& g, int width, int height);

private:
    void renderPanel (int width, int height, float pixelScale);

    juce::Image logoImage, noiseTexture, panelImage;
    int panelWidth = 0, panelHeight = 0;
    float panelPixelScale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (PanelPainter)
};
}
