#pragma once

#include <juce_graphics/juce_graphics.h>

// How many pixels of the image's area have a colour that passes the test.
template <typename ColourTest>
int countPixels (const juce::Image& image, juce::Rectangle<int> area, ColourTest test)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += test (image.getPixelAt (x, y)) ? 1 : 0;

    return count;
}
