// Draws the maker's logo into a 500 x 500 RGBA PNG: a ring around an "N" whose
// diagonal is one period of a wave. The mark is drawn light on a transparent
// background; the panel lightens it further and shows it 55 design pixels
// wide, so every stroke is bold.
//
// Usage: norv_make_logo <output.png>
#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{
constexpr int logoSize = 500;
constexpr float pi = juce::MathConstants<float>::pi;

// Reaches the image's edges, so the mark fills its square on the panel.
void drawRing (juce::Graphics& g)
{
    constexpr float thickness = 30.0f;
    constexpr float inset = thickness / 2.0f;
    juce::Path ring;
    ring.addEllipse (inset, inset, logoSize - thickness, logoSize - thickness);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFE4ECF3), 0.0f, 0.0f, juce::Colour (0xFF6E8CA6), 0.0f, (float) logoSize, false));
    g.strokePath (ring, juce::PathStrokeType (thickness));
}

// From the top of the left stem to the foot of the right one, swinging
// across the straight diagonal like a signal.
juce::Path waveDiagonal (juce::Point<float> start, juce::Point<float> end, float amplitude)
{
    const auto along = end - start;
    const auto across = juce::Point<float> (along.y, -along.x) / along.getDistanceFromOrigin();
    constexpr int segments = 96;

    juce::Path wave;
    wave.startNewSubPath (start);

    for (int i = 1; i <= segments; ++i)
    {
        const auto t = (float) i / (float) segments;
        wave.lineTo (start + along * t + across * (amplitude * std::sin (2.0f * pi * t)));
    }

    return wave;
}

void drawLetter (juce::Graphics& g)
{
    constexpr float stemWidth = 58.0f, stemTop = 128.0f, stemHeight = 244.0f, corner = 12.0f;
    constexpr float leftStem = 134.0f, rightStem = logoSize - leftStem - stemWidth;
    const juce::Rectangle<float> letterBounds (leftStem, stemTop, rightStem + stemWidth - leftStem, stemHeight);

    g.setGradientFill (juce::ColourGradient (juce::Colours::white, 0.0f, stemTop, juce::Colour (0xFFCAD6E1), 0.0f, letterBounds.getBottom(), false));
    g.fillRoundedRectangle (leftStem, stemTop, stemWidth, stemHeight, corner);
    g.fillRoundedRectangle (rightStem, stemTop, stemWidth, stemHeight, corner);

    // The diagonal's ends are cut square by the letter's outline, as the
    // diagonal of a drawn N would be.
    juce::Path letterOutline;
    letterOutline.addRoundedRectangle (letterBounds, corner);
    const juce::Graphics::ScopedSaveState clipped (g);
    g.reduceClipRegion (letterOutline);

    juce::Path diagonal;
    juce::PathStrokeType (52.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt)
        .createStrokedPath (diagonal, waveDiagonal ({ leftStem + stemWidth / 2.0f, stemTop - 4.0f }, { rightStem + stemWidth / 2.0f, letterBounds.getBottom() + 4.0f }, 22.0f));
    g.fillPath (diagonal);
}

juce::Image drawLogo()
{
    juce::Image logo (juce::Image::ARGB, logoSize, logoSize, true);
    juce::Graphics g (logo);
    drawRing (g);
    drawLetter (g);
    return logo;
}
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: norv_make_logo <output.png>\n";
        return 2;
    }

    juce::MemoryOutputStream png;

    if (! juce::PNGImageFormat().writeImageToStream (drawLogo(), png)
        || ! juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]).replaceWithData (png.getData(), png.getDataSize()))
    {
        std::cerr << "norv_make_logo: could not write " << argv[1] << "\n";
        return 1;
    }

    return 0;
}
