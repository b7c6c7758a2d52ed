#pragma once

#include "tests/support/PixelCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Small helpers for looking at what a look-and-feel drew.

// The component as it paints itself at scale 1.
inline juce::Image snapshotOf (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

// What a drawing function paints into a clear image of the given size.
template <typename Draw>
juce::Image drawnInto (int width, int height, Draw&& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        draw (g);
    }
    return image;
}

// A button as the window makes its toggles and switches: it toggles on a
// click, and its lamp or LED colour is its buttonOnColourId.
inline void configureToggle (juce::TextButton& button, juce::LookAndFeel& lookAndFeel, juce::Colour colour, int width, int height)
{
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&lookAndFeel);
    button.setColour (juce::TextButton::buttonOnColourId, colour);
    button.setBounds (0, 0, width, height);
}

// What a look-and-feel draws as the button's background with the given flags.
inline juce::Image backgroundOf (juce::Button& button, bool highlighted, bool down)
{
    return drawnInto (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g)
                      { button.getLookAndFeel().drawButtonBackground (g, button, {}, highlighted, down); });
}

// The mean of the pixels' colours over an area, alpha included.
inline juce::Colour meanColour (const juce::Image& image, juce::Rectangle<int> area)
{
    float sums[4] = {};

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            sums[0] += pixel.getFloatRed();
            sums[1] += pixel.getFloatGreen();
            sums[2] += pixel.getFloatBlue();
            sums[3] += pixel.getFloatAlpha();
        }

    const auto count = (float) std::max (area.getWidth() * area.getHeight(), 1);
    return juce::Colour::fromFloatRGBA (sums[0] / count, sums[1] / count, sums[2] / count, sums[3] / count);
}
