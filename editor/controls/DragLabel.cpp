/*
 * Draws a text label in one of two styles chosen at construction: plain bold text in the label's
 * own colour, or a dark rounded caption with a shadowed light text.
 */
#include "editor/controls/DragLabel.h"

#include "editor/EditorFonts.h"

namespace norvtolm
{
DragLabel::DragLabel (const juce::String& labelText, bool isBoxed)
    : text (labelText), boxed (isBoxed)
{
    // The label takes no clicks, so they reach the component beneath it.
    setInterceptsMouseClicks (false, false);
}

void DragLabel::paint (juce::Graphics& g)
{
    if (boxed)
    {
        paintCaption (g);
        return;
    }

    g.setFont (norvtolm::boldFont (fontHeight));
    g.setColour (colour);
    g.drawText (text, getLocalBounds().toFloat(), juce::Justification::centred, true);
}

void DragLabel::paintCaption (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colour (0x42000000));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);

    // The font scales with the height but never exceeds 10: a height of 12 gives 9.36, and a
    // height of 15 gives 10.
    g.setFont (norvtolm::boldFont (std::min (0.78f * h, 10.0f)));

    // A shadow one pixel lower, then the text itself.
    g.setColour (juce::Colour (0x73000000));
    g.drawText (text, juce::Rectangle<float> (0.0f, 1.0f, w, h), juce::Justification::centred, true);
    g.setColour (juce::Colour (0xffeef3f5));
    g.drawText (text, juce::Rectangle<float> (0.0f, 0.0f, w, h), juce::Justification::centred, true);
}
}
