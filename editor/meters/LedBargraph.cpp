#include "editor/meters/LedBargraph.h"

#include "editor/EditorFonts.h"

#include <array>
#include <cmath>

namespace norvsum
{
namespace
{
    // Breakpoints of the meter scale; between them the position is linear in dB.
    struct MeterPoint
    {
        float db, position;
    };

    constexpr std::array<MeterPoint, 6> meterPoints { { { -100.0f, 0.0f },
                                                        { -40.0f, 0.2f },
                                                        { -20.0f, 0.4f },
                                                        { -10.0f, 0.6f },
                                                        { 0.0f, 0.8f },
                                                        { 10.0f, 1.0f } } };

    // The printed scale, top to bottom. It prints magnitudes; the marks above
    // 0 dB are told apart by their colour.
    struct BargraphMark
    {
        int db;
        bool aboveZero;
    };

    constexpr std::array<BargraphMark, 12> scaleMarks { { { 10, true },
                                                          { 6, true },
                                                          { 3, true },
                                                          { 0, false },
                                                          { -3, false },
                                                          { -6, false },
                                                          { -10, false },
                                                          { -16, false },
                                                          { -20, false },
                                                          { -26, false },
                                                          { -36, false },
                                                          { -48, false } } };

    // The lit column's colours: edge, side and centre across its width, and
    // the centre stripe (the centre colour a fifth of the way to white).
    struct ColumnColours
    {
        juce::uint32 edge, side, centre, highlight;
    };

    constexpr ColumnColours hotColours { 0xff902810, 0xffc83820, 0xffff7028, 0x8cff8c53 };
    constexpr ColumnColours warmColours { 0xff902808, 0xffc05010, 0xffe88030, 0x8cec9959 };
    constexpr float hotPosition = 0.85f;

    constexpr juce::uint32 backgroundColour = 0xff0a0a0a;
    constexpr juce::uint32 scaleTextColour = 0xff60c050;
    constexpr juce::uint32 hotScaleTextColour = 0xffff4030;

    constexpr float scaleColumnWidth = 14.0f; // at most; the bar takes the rest
    constexpr float columnInset = 3.0f;       // of the lit column inside the bar
    constexpr float outerGlowReach = 4.0f;    // of the outer glow left of the column
    constexpr float maxReachAboveTop = 14.0f; // of the flare (the glows reach 6)

    constexpr float floorDb = -100.0f;
    constexpr float fallFraction = 0.18f;
    constexpr int peakHoldTicks = 45;
    constexpr float peakFallDb = 0.6f;
    constexpr float lowestPeakDrawnDb = -60.0f;
    constexpr int segmentCount = 80;

    // The colour with an alpha byte, so that alphas given as bytes stay exact.
    juce::Colour withAlpha (juce::Colour colour, int alpha)
    {
        return colour.withAlpha ((juce::uint8) alpha);
    }

    // A glow: the colour at the area's centre fading out at its bottom edge.
    void fillGlow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float cornerSize)
    {
        const auto centre = area.getCentre();
        g.setGradientFill (juce::ColourGradient (colour, centre, withAlpha (colour, 0), { centre.x, area.getBottom() }, true));
        g.fillRoundedRectangle (area, cornerSize);
    }
}

float dbToMeterPosition (float db)
{
    if (db <= meterPoints.front().db)
        return 0.0f;

    // The segment whose top is at or above db; above the last point the last
    // segment goes on.
    size_t upper = 1;

    while (upper < meterPoints.size() - 1 && db > meterPoints[upper].db)
        ++upper;

    const auto& lo = meterPoints[upper - 1];
    const auto& hi = meterPoints[upper];
    return (db - lo.db) / (hi.db - lo.db) * (hi.position - lo.position) + lo.position;
}

LedBargraph::LedBargraph()
{
    startTimer (33);
}

void LedBargraph::timerCallback()
{
    // A NaN target would stay in shownDb and peakDb for good; it reads as silence.
    const auto target = std::isnan (targetDb) ? floorDb : targetDb;

    if (target - shownDb > 0.0f)
        shownDb = target;
    else
        shownDb += (target - shownDb) * fallFraction;

    if (target > peakDb)
    {
        peakDb = target;
        holdTicks = peakHoldTicks;
    }
    else if (holdTicks > 0)
    {
        --holdTicks;
    }
    else
    {
        peakDb = std::max (peakDb - peakFallDb, floorDb);
    }

    if (shownDb == repaintedShownDb && peakDb == repaintedPeakDb)
        return;

    // What the last frame painted and what this one paints; the rest of the
    // meter stays as it is.
    const auto before = reachOf (repaintedShownDb, repaintedPeakDb);
    const auto after = reachOf (shownDb, peakDb);
    repaintedShownDb = shownDb;
    repaintedPeakDb = peakDb;

    for (const auto& area : { before.column.getUnion (after.column), before.peak.getUnion (after.peak) })
        if (! area.isEmpty())
            repaint (area.getSmallestIntegerContainer().expanded (1));
}

juce::Rectangle<float> LedBargraph::columnBounds() const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto barWidth = w - std::min (w, scaleColumnWidth);
    return { w - barWidth + columnInset, columnInset, std::max (barWidth - 2.0f * columnInset, 0.0f), std::max (h - 2.0f * columnInset, 0.0f) };
}

// Where the lit column (with its glow and flare) and the peak line paint at a
// level and a peak: the column's part from the flare's top down, and the peak
// line's rows. A level that is not a number stands for a frame never painted,
// which reaches the whole column.
LedBargraph::Reach LedBargraph::reachOf (float levelDb, float peakLevelDb) const
{
    const auto column = columnBounds();
    const auto whole = getLocalBounds().toFloat().withLeft (column.getX() - outerGlowReach);

    if (std::isnan (levelDb))
        return { whole, {} };

    Reach reach;
    const auto litHeight = juce::jlimit (0.0f, 1.0f, dbToMeterPosition (levelDb)) * column.getHeight();

    if (litHeight > 1.0f)
        reach.column = whole.withTop (column.getBottom() - litHeight - maxReachAboveTop);

    if (peakLevelDb > lowestPeakDrawnDb)
        reach.peak = peakLineBounds (column, peakLevelDb);

    return reach;
}

void LedBargraph::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto scaleWidth = std::min (w, scaleColumnWidth);
    const auto barWidth = w - scaleWidth;

    g.setColour (juce::Colour (backgroundColour));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.5f);
    paintScale (g, scaleWidth);

    g.setColour (juce::Colour (backgroundColour));
    g.fillRoundedRectangle (scaleWidth, 0.0f, barWidth, h, 2.5f);
    g.setColour (withAlpha (juce::Colours::black, 0x80));
    g.drawRoundedRectangle (scaleWidth + 1.0f, 1.0f, std::max (barWidth - 2.0f, 0.0f), std::max (h - 2.0f, 0.0f), 2.0f, 1.0f);

    const auto column = columnBounds();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff46180c), column.getX(), column.getY(), juce::Colour (0xff100404), column.getX(), column.getBottom(), false));
    g.fillRoundedRectangle (column, 1.5f);

    paintLitColumn (g, column, juce::jlimit (0.0f, 1.0f, dbToMeterPosition (shownDb)));

    if (peakDb > lowestPeakDrawnDb)
        paintPeakLine (g, peakLineBounds (column, peakDb));

    if (glass)
        paintGlass (g);
}

void LedBargraph::paintScale (juce::Graphics& g, float scaleWidth) const
{
    const auto h = (float) getHeight();
    g.setFont (norvtolm::boldFont (8.5f));

    for (const auto& mark : scaleMarks)
    {
        // The marks near the ends are kept inside the meter.
        auto y = h - h * dbToMeterPosition ((float) mark.db) - 5.5f;
        y = y < 1.0f ? 1.0f : std::min (h - 11.0f, y);

        g.setColour (juce::Colour (mark.aboveZero ? hotScaleTextColour : scaleTextColour));
        g.drawText (juce::String (std::abs (mark.db)), 0, (int) y, (int) scaleWidth - 1, 11, juce::Justification::centredRight, false);
    }
}

void LedBargraph::paintLitColumn (juce::Graphics& g, juce::Rectangle<float> column, float position) const
{
    const auto litHeight = position * column.getHeight();

    // Nothing is lit, not even a glow, below one pixel.
    if (litHeight <= 1.0f)
        return;

    const auto x0 = column.getX();
    const auto iw = column.getWidth();
    const auto bottom = column.getBottom();
    const auto top = bottom - litHeight;
    const auto& colours = position > hotPosition ? hotColours : warmColours;
    const juce::Colour edge (colours.edge);

    fillGlow (g, { x0 - outerGlowReach, top - 6.0f, iw + 18.0f, litHeight + 12.0f }, withAlpha (edge, 0x47), 8.0f);
    fillGlow (g, { x0 - 1.5f, top - 3.0f, iw + 6.5f, litHeight + 6.0f }, withAlpha (edge, 0xa6), 5.0f);

    // A flare that fades out above the column's top.
    const auto flare = std::min (0.18f * litHeight, 14.0f);
    g.setGradientFill (juce::ColourGradient (withAlpha (edge, 0), x0, top - flare, withAlpha (edge, 0x8c), x0, top + 2.0f, false));
    g.fillRect (juce::Rectangle<float> (x0 - 1.0f, top - flare, iw + 4.0f, flare + 4.0f));

    // The column is lit brightest along its middle.
    juce::ColourGradient body (edge, x0, top, edge, x0 + iw, top, false);
    body.addColour (0.3, juce::Colour (colours.side));
    body.addColour (0.5, juce::Colour (colours.centre));
    body.addColour (0.7, juce::Colour (colours.side));
    g.setGradientFill (body);
    g.fillRect (juce::Rectangle<float> (x0, top, iw, litHeight));

    const auto stripeWidth = 0.08f * iw;
    g.setColour (juce::Colour (colours.highlight));
    g.fillRect (juce::Rectangle<float> (x0 + iw / 2.0f - stripeWidth / 2.0f, top, stripeWidth, litHeight));

    // Faint lines between the LED segments, up to just above the lit top.
    g.setColour (withAlpha (juce::Colours::black, 0x14));

    for (int i = 1; i < segmentCount; ++i)
    {
        const auto y = bottom - (float) i / (float) segmentCount * column.getHeight();

        if (y < top - 4.0f)
            break;

        g.fillRect (juce::Rectangle<float> (x0, y, iw, 0.4f));
    }
}

// The peak line and its soft edge.
juce::Rectangle<float> LedBargraph::peakLineBounds (juce::Rectangle<float> column, float peakLevelDb)
{
    const auto peak = juce::jlimit (0.0f, 1.0f, dbToMeterPosition (peakLevelDb));
    const auto y = column.getBottom() - peak * column.getHeight();
    return { column.getX() - 2.0f, y - 2.5f, column.getWidth() + 4.0f, 5.0f };
}

void LedBargraph::paintPeakLine (juce::Graphics& g, juce::Rectangle<float> line) const
{
    g.setColour (juce::Colour (0xf2ffd040));
    g.fillRect (line.reduced (2.0f, 1.0f));
    g.setColour (juce::Colour (0x73ffd040));
    g.fillRect (line);
}

void LedBargraph::paintGlass (juce::Graphics& g) const
{
    const juce::Rectangle<float> area { 1.0f, 1.0f, std::max ((float) getWidth() - 2.0f, 0.0f), std::max ((float) getHeight() - 2.0f, 0.0f) };
    const juce::Graphics::ScopedSaveState savedState (g);

    juce::Path outline;
    outline.addRoundedRectangle (area, 2.5f);
    g.reduceClipRegion (outline);

    // A sheen brightest at the top, a reflection along the left edge and a
    // rim lit from the top left.
    juce::ColourGradient sheen (withAlpha (juce::Colours::white, 0x26), area.getCentreX(), area.getY(), withAlpha (juce::Colours::white, 0x09), area.getCentreX(), area.getBottom(), false);
    sheen.addColour (0.3, withAlpha (juce::Colours::white, 0x0e));
    g.setGradientFill (sheen);
    g.fillRect (area);

    g.setGradientFill (juce::ColourGradient (withAlpha (juce::Colours::white, 0x17), area.getX(), area.getCentreY(), withAlpha (juce::Colours::white, 0), area.getX() + 0.4f * area.getWidth(), area.getCentreY(), false));
    g.fillRect (area);

    g.setGradientFill (juce::ColourGradient (withAlpha (juce::Colours::white, 0x33), area.getX(), area.getY(), withAlpha (juce::Colours::black, 0x4c), area.getRight(), area.getBottom(), false));
    g.drawRoundedRectangle (area, 2.5f, 1.2f);
}
}
