#include "editor/controls/ScaleNumbers.h"

#include "editor/EditorFonts.h"

namespace norvtolm
{
ScaleNumbers::ScaleNumbers (const std::vector<PlacedMark>& placedMarks)
    : marks (placedMarks)
{
    setInterceptsMouseClicks (false, false);
}

void ScaleNumbers::paint (juce::Graphics& g)
{
    const auto font = norvtolm::boldFont (8.4f);
    g.setFont (font);

    for (const auto& mark : marks)
    {
        const juce::Rectangle<float> box (mark.x - 13.0f, mark.y - 6.0f, 26.0f, 12.0f);

        // A shadow a little lower and to the right.
        g.setColour (juce::Colour (0x73000000));
        g.drawText (mark.text, box.translated (0.4f, 0.6f), juce::Justification::centred, true);

        // A thin dark outline parts the number from the light scale arc that
        // some numbers touch, so that a sign next to the arc's end still reads
        // as a sign and not as part of the arc.
        juce::GlyphArrangement glyphs;
        glyphs.addCurtailedLineOfText (font, mark.text, 0.0f, 0.0f, box.getWidth(), true);
        glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), box.getX(), box.getY(), box.getWidth(), box.getHeight(), juce::Justification::centred);
        juce::Path ink;
        glyphs.createPath (ink);
        g.setColour (juce::Colour (0xff6b7881));
        g.strokePath (ink, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        g.setColour (juce::Colour (0xf0eef3f5));
        g.fillPath (ink);
    }
}
}
