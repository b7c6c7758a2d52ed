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
    g.setFont (norvtolm::boldFont (8.4f));

    for (const auto& mark : marks)
    {
        // A shadow a little lower and to the right, then the number itself.
        g.setColour (juce::Colour (0x73000000));
        g.drawText (mark.text, juce::Rectangle<float> (mark.x - 12.6f, mark.y - 5.4f, 26.0f, 12.0f), juce::Justification::centred, true);
        g.setColour (juce::Colour (0xf0eef3f5));
        g.drawText (mark.text, juce::Rectangle<float> (mark.x - 13.0f, mark.y - 6.0f, 26.0f, 12.0f), juce::Justification::centred, true);
    }
}
}
