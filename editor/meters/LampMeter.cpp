/*
 * Paints the lamp row of a gain-reduction meter. setLevel stores the magnitude and repaints only
 * on a visible change. paint lays out the label column, the lamps and the scale strip below, and
 * draws them in that order with paintLamp and paintScale. The shading helpers derive a lit lamp's
 * body gradient from lampColour.
 */
#include "editor/meters/LampMeter.h"

#include "editor/EditorFonts.h"

#include <cmath>

namespace norvtolm
{
namespace
{
    constexpr float labelColumnWidth = 26.0f;
    constexpr float scaleHeight = 9.0f;
    // Kept clear at the right end of the lamp row, after the lamps.
    constexpr float rowMargin = 11.0f;

    juce::Colour withAlpha (juce::Colour colour, int alpha)
    {
        return colour.withAlpha ((juce::uint8) alpha);
    }

    // Each of red, green and blue mapped through `shade`, truncated; alpha kept.
    template <typename Shade>
    juce::Colour shaded (juce::Colour colour, Shade shade)
    {
        const auto channel = [&] (juce::uint8 c)
        { return (juce::uint8) shade ((float) c); };
        return juce::Colour (channel (colour.getRed()), channel (colour.getGreen()), channel (colour.getBlue()), colour.getAlpha());
    }

    // A lit lamp's body runs from a third of the way to white to a sixth of
    // the way to black.
    juce::Colour lightShade (juce::Colour colour)
    {
        // For example, a channel of 60 becomes 255 - 195 * 2/3 = 125.
        return shaded (colour, [] (float c)
                       { return 255.0f - (255.0f - c) * (2.0f / 3.0f); });
    }

    juce::Colour darkShade (juce::Colour colour)
    {
        // For example, a channel of 240 becomes 200.
        return shaded (colour, [] (float c)
                       { return c * (5.0f / 6.0f); });
    }
}

void LampMeter::setLevel (float db)
{
    auto magnitude = std::abs (db);

    // Below 0.5 dB counts as no reduction, so the level is either 0 or at least 0.5.
    if (magnitude < 0.5f)
        magnitude = 0.0f;

    if (std::abs (magnitude - level) > 0.04f || (magnitude == 0.0f && level != 0.0f))
    {
        level = magnitude;
        repaint();
    }
}

void LampMeter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto labelWidth = label.isNotEmpty() ? labelColumnWidth : 0.0f;
    const auto rowHeight = std::max (h - scaleHeight, 0.0f);
    const auto rowWidth = std::max (std::max (w - labelWidth, 0.0f) - rowMargin, 0.0f);

    if (labelWidth > 0.0f)
    {
        g.setFont (norvtolm::boldFont (9.0f));
        g.setColour (juce::Colour (0xffd0d5da));
        g.drawText (label, 0, 0, (int) labelWidth - 3, (int) rowHeight, juce::Justification::centredRight, true);
    }

    if (lampCount > 0)
    {
        const auto pitch = rowWidth / (float) lampCount;
        // Fractional count of lamps to light: at level 7, range 20 and 10 lamps it is 3.5, so
        // lamps 0 to 3 light. A partly reached lamp still lights.
        const auto lit = (float) lampCount * juce::jlimit (0.0f, 1.0f, level / rangeDb);
        // Limited so that the lamp also fits the row height, with a pixel to spare.
        const auto radius = std::min (0.4f * pitch, rowHeight / 2.0f - 1.0f);

        for (int i = 0; i < lampCount; ++i)
            paintLamp (g, { labelWidth + ((float) i + 0.5f) * pitch, rowHeight / 2.0f }, radius, lit > (float) i);
    }

    paintScale (g, labelWidth, rowWidth, rowHeight);
}

void LampMeter::paintLamp (juce::Graphics& g, juce::Point<float> centre, float radius, bool lit) const
{
    const auto body = juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);

    if (lit)
    {
        // A halo that fades from half alpha at the centre to nothing at twice the radius, filled
        // over the body grown by the radius.
        g.setGradientFill (juce::ColourGradient (withAlpha (lampColour, 0x80), centre, withAlpha (lampColour, 0), centre.translated (2.0f * radius, 0.0f), true));
        g.fillEllipse (body.expanded (radius));

        // The body is lit from the upper left and darkens toward its bottom.
        g.setGradientFill (juce::ColourGradient (lightShade (lampColour), centre.x - 0.3f * radius, centre.y - 0.4f * radius, darkShade (lampColour), centre.x, centre.y + radius, false));
        g.fillEllipse (body);

        g.setColour (withAlpha (juce::Colours::white, 0x80));
        g.fillEllipse (centre.x - 0.34f * radius, centre.y - 0.44f * radius, 0.5f * radius, 0.4f * radius);
    }
    else
    {
        // An unlit lamp keeps a dim, less saturated trace of its colour.
        g.setColour (lampColour.withMultipliedBrightness (0.18f).withMultipliedSaturation (0.7f));
        g.fillEllipse (body);
    }

    g.setColour (withAlpha (juce::Colours::black, 0x80));
    g.drawEllipse (body, 0.6f);
}

void LampMeter::paintScale (juce::Graphics& g, float left, float rowWidth, float rowHeight) const
{
    const auto h = (float) getHeight();
    // lastMark is the range rounded to the nearest whole dB. At range 20 the marks are 5, 10, 15
    // and 20; at range 30 they are 10, 20 and 30.
    const auto step = rangeDb > 25.0f ? 10 : 5;
    const auto lastMark = std::trunc (rangeDb + 0.5f);
    g.setFont (norvtolm::boldFont (8.0f));

    for (int v = step; (float) v <= lastMark; v += step)
    {
        // Linear in dB along the row: at range 20, mark 10 sits halfway.
        const auto x = left + rowWidth * (float) v / rangeDb;
        g.setColour (juce::Colour (0xff5f6469));
        g.fillRect (juce::Rectangle<float> (x - 0.5f, rowHeight + 0.5f, 1.0f, 2.5f));
        g.setColour (juce::Colour (0xffbfc4c9));
        // A 24-pixel-wide label centred on its tick.
        g.drawText (juce::String (v), (int) (x - 12.0f), (int) (h - scaleHeight), 24, (int) scaleHeight, juce::Justification::centred, true);
    }
}
}
