#include "editor/controls/FaderScale.h"

#include "editor/EditorFonts.h"

namespace norvtolm
{
namespace
{
    // The infinity mark is printed larger than the numbers.
    constexpr auto infinityMarkValue = -60.0f;

    // v limited to lo..hi, lo winning when the scale is too small for both.
    float limited (float v, float lo, float hi)
    {
        return std::max (lo, std::min (v, hi));
    }
}

void FaderScale::paint (juce::Graphics& g)
{
    if (fader == nullptr)
        return;

    for (const auto& mark : faderScaleMarks)
        paintMark (g, mark, (float) (fader->getY() - getY()) + fader->capCentreY (mark.value));
}

void FaderScale::paintMark (juce::Graphics& g, const ScaleMark& mark, float markY)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto isZero = mark.value == 0.0f;

    // The tick, kept inside the scale by half a pixel.
    const auto thickness = isZero ? 1.8f : 1.4f;
    const auto tickY = limited (markY, 0.5f, h - 0.5f);
    g.setColour (juce::Colour (isZero ? 0xffe6ebef : 0xffb6bbc0));
    g.fillRect (juce::Rectangle<float> (w - 5.0f, tickY - thickness / 2.0f, 5.0f, thickness));

    // The text, kept wholly inside the scale.
    const auto textY = (int) limited (markY - 7.0f, 0.0f, h - 14.0f);
    g.setFont (norvtolm::boldFont (mark.value == infinityMarkValue ? 13.0f : 9.5f));
    g.setColour (juce::Colour (mark.value > 0.0f ? 0xfff0e2bd : 0xffeef2f6));
    g.drawText (juce::String (juce::CharPointer_UTF8 (mark.text)), juce::Rectangle<int> (0, textY, (int) w - 7, 14), juce::Justification::centredRight, true);
}
}
