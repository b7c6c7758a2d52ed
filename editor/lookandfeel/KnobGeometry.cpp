#include "editor/lookandfeel/KnobGeometry.h"

#include <algorithm>
#include <cmath>

namespace norvtolm
{
namespace
{
    // A mark this close to either end of the travel leaves the arc whole there.
    constexpr float endTolerance = 0.01f;
    // Half the gap the arc leaves around a mark, room for the mark's number.
    constexpr float halfGap = 0.24f;
    // Pieces this short or shorter are not drawn.
    constexpr float shortestPiece = 0.04f;
}

KnobGeometry::KnobGeometry (juce::Rectangle<int> area, float sliderPos, float rotaryStartAngle, float rotaryEndAngle)
    : startAngle (rotaryStartAngle), endAngle (rotaryEndAngle)
{
    // The area less 1.5 px all round leaves room for the ticks' shadows.
    const auto w = std::max ((float) area.getWidth() - 3.0f, 0.0f);
    const auto h = std::max ((float) area.getHeight() - 3.0f, 0.0f);
    centreX = (float) area.getX() + 1.5f + w / 2.0f;
    centreY = (float) area.getY() + 1.5f + h / 2.0f;
    scaleRadius = std::min (w, h) / 2.0f - 1.0f;
    bodyRadius = 0.72f * scaleRadius;
    capRadius = 0.8f * bodyRadius;
    valueAngle = startAngle + sliderPos * (endAngle - startAngle);
    lo = std::min (startAngle, endAngle);
    hi = std::max (startAngle, endAngle);
}

juce::Point<float> KnobGeometry::pointAt (float rotaryAngle, float distance) const
{
    const auto screenAngle = rotaryAngle - juce::MathConstants<float>::halfPi;
    return { centreX + distance * std::cos (screenAngle), centreY + distance * std::sin (screenAngle) };
}

float KnobGeometry::tickAngle (int k) const
{
    return startAngle + (float) k * (endAngle - startAngle) / (float) (numTicks - 1);
}

std::vector<KnobGeometry::ArcSegment> KnobGeometry::scaleArc (std::vector<float> markAngles) const
{
    std::sort (markAngles.begin(), markAngles.end());

    std::vector<float> boundaries { lo };

    for (auto mark : markAngles)
        if (lo + endTolerance < mark && mark < hi - endTolerance)
            boundaries.push_back (mark);

    boundaries.push_back (hi);

    // A mark close to an end can turn the piece next to it around, so that it
    // is drawn outside the travel; that is how the knob has always looked.
    std::vector<ArcSegment> segments;
    const auto last = boundaries.size() - 1;

    for (size_t j = 0; j < last; ++j)
    {
        const auto from = boundaries[j] + (j == 0 ? 0.0f : halfGap);
        const auto to = boundaries[j + 1] - (j + 1 == last ? 0.0f : halfGap);

        if (std::abs (to - from) > shortestPiece)
            segments.push_back ({ std::min (from, to), std::max (from, to) });
    }

    return segments;
}

std::vector<float> KnobGeometry::parseMarks (const juce::String& text)
{
    std::vector<float> marks;

    for (const auto& token : juce::StringArray::fromTokens (text, ",", ""))
        if (token.isNotEmpty())
            marks.push_back (token.getFloatValue());

    return marks;
}

juce::Colour KnobGeometry::capColour (juce::Colour knobColour)
{
    return knobColour.withMultipliedSaturation (0.86f).withMultipliedBrightness (0.97f);
}

bool KnobGeometry::pointerIsDark (float capHue, float capPerceivedBrightness)
{
    return capHue > 0.04f && capHue < 0.13f && capPerceivedBrightness > 0.45f;
}

juce::Colour KnobGeometry::pointerColour (juce::Colour capColour)
{
    return juce::Colour (pointerIsDark (capColour.getHue(), capColour.getPerceivedBrightness()) ? 0xf51c2024 : 0xf5ffffff);
}
}
