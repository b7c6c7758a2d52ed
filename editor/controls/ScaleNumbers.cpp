#include "editor/controls/ScaleNumbers.h"

#include "editor/EditorFonts.h"

namespace norvtolm
{
namespace
{
    juce::Font numberFont() { return norvtolm::boldFont (8.4f); }
}

ScaleNumbers::ScaleNumbers()
{
    setInterceptsMouseClicks (false, false);
}

void ScaleNumbers::place (const std::vector<PlacedMark>& marks)
{
    numbers.clear();

    for (const auto& mark : marks)
    {
        Number number { mark.text, { mark.x - 13.0f, mark.y - 6.0f, 26.0f, 12.0f }, {} };
        const auto& box = number.box;

        juce::GlyphArrangement glyphs;
        glyphs.addCurtailedLineOfText (numberFont(), number.text, 0.0f, 0.0f, box.getWidth(), true);
        glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), box.getX(), box.getY(), box.getWidth(), box.getHeight(), juce::Justification::centred);
        glyphs.createPath (number.ink);

        numbers.push_back (std::move (number));
    }

    repaint();
}

void ScaleNumbers::paint (juce::Graphics& g)
{
    g.setFont (numberFont());

    for (const auto& number : numbers)
    {
        // A shadow a little lower and to the right.
        g.setColour (juce::Colour (0x73000000));
        g.drawText (number.text, number.box.translated (0.4f, 0.6f), juce::Justification::centred, true);

        // An outline in the panel's colour cuts the number out of the light
        // scale arc that some numbers touch, so that a sign next to the arc's
        // end still reads as a sign and not as part of the arc.
        g.setColour (juce::Colour (0xff6b7881));
        g.strokePath (number.ink, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        g.setColour (juce::Colour (0xf0eef3f5));
        g.fillPath (number.ink);
    }
}
}
