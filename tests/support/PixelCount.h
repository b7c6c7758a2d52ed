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

// Whether two images hold the same pixels over an area.
inline bool samePixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
