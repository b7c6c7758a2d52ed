/*
 * Drives LedBargraph by calling timerCallback directly and checks four things: how a dB value maps
 * to a meter position, how the shown level and held peak move on each tick, which areas each tick
 * repaints, and what the column and scale look like. Tests set targetDb, tick, and then read
 * shownDb, peakDb and holdTicks, or inspect the repaints recorded by RepaintCounter. One test
 * redraws only the repainted areas onto an image and requires the result to match a full repaint,
 * which ties the repaint areas to what paint actually draws.
 */
#include "editor/meters/LedBargraph.h"
#include "tests/support/PixelCount.h"
#include "tests/support/RepaintCounter.h"

#include <gtest/gtest.h>

#include <limits>

using norvsum::dbToMeterPosition;
using norvsum::LedBargraph;

namespace
{
// Each call stands in for one timer tick, run synchronously so the test controls exactly how many
// pass.
void tick (LedBargraph& meter, int ticks)
{
    for (int i = 0; i < ticks; ++i)
        meter.timerCallback();
}

// Dark means every channel is low, as for the unlit part of the column.
bool isDark (juce::Colour c)
{
    return c.getRed() < 120 && c.getGreen() < 80 && c.getBlue() < 80;
}

// Orange-red means strong red, green at least 60 below red, and little blue.
bool isOrangeRed (juce::Colour c)
{
    return c.getRed() > 170 && c.getGreen() < c.getRed() - 60 && c.getBlue() < 90;
}
}

TEST (LedBargraphTest, MeterPositionIsLinearBetweenTheScalePoints)
{
    // Anything at or below −100 dB maps to 0. Above 0 dB the slope is 0.02 per dB, so 3 dB gives
    // 0.86, 10 dB gives 1.0 and 20 dB gives 1.2, with no clamp at the top.
    const std::pair<float, float> points[] = {
        { -200.0f, 0.0f },
        { -100.0f, 0.0f },
        { -70.0f, 0.1f },
        { -40.0f, 0.2f },
        { -30.0f, 0.3f },
        { -20.0f, 0.4f },
        { -15.0f, 0.5f },
        { -10.0f, 0.6f },
        { -5.0f, 0.7f },
        { 0.0f, 0.8f },
        { 3.0f, 0.86f },
        { 10.0f, 1.0f },
        { 20.0f, 1.2f },
    };

    for (const auto& [db, position] : points)
        EXPECT_NEAR (dbToMeterPosition (db), position, 1e-6f) << db << " dB";
}

TEST (LedBargraphTest, RisesAtOnceAndFallsEighteenPercentOfTheRemainingDistancePerTick)
{
    LedBargraph meter;
    meter.targetDb = -6.0f;
    tick (meter, 1);
    // A rise is shown in full on the very next tick.
    EXPECT_EQ (meter.shownDb, -6.0f);

    meter.targetDb = -100.0f;
    tick (meter, 1);
    // The first falling tick moves 18 % of the 94 dB gap: −6 − 0.18 × 94 = −22.92.
    EXPECT_NEAR (meter.shownDb, -22.92f, 1e-4f);
    tick (meter, 1);
    // The remaining gap is now −22.92 − (−100) = 77.08 dB, and 18 % of it is taken off.
    EXPECT_NEAR (meter.shownDb, -22.92f - 0.18f * 77.08f, 1e-4f);

    // A NaN target reads as silence instead of sticking in the meter.
    meter.targetDb = std::numeric_limits<float>::quiet_NaN();
    tick (meter, 1);
    // The check only requires a further fall, not a particular value.
    EXPECT_LT (meter.shownDb, -22.92f - 0.18f * 77.08f);
    meter.targetDb = -3.0f;
    tick (meter, 1);
    // After the NaN tick, a rise still jumps at once, so no NaN was left in the meter's state.
    EXPECT_EQ (meter.shownDb, -3.0f);
}

TEST (LedBargraphTest, HoldsAPeakFor45TicksThenDropsItPoint6DbPerTickDownToMinus100)
{
    LedBargraph meter;
    meter.targetDb = -6.0f;
    tick (meter, 1);
    meter.targetDb = -100.0f;

    // The peak was set on the first tick. Forty-five more ticks are still within the hold.
    tick (meter, 45);
    EXPECT_EQ (meter.peakDb, -6.0f);
    tick (meter, 1);
    // The tick after the hold ends takes the first 0.6 dB step.
    EXPECT_NEAR (meter.peakDb, -6.6f, 1e-4f);
    tick (meter, 155); // 156 steps of 0.6 dB: -99.6 dB
    EXPECT_NEAR (meter.peakDb, -99.6f, 1e-3f);
    tick (meter, 1);
    // The next step would reach −100.2, but the peak stops at −100.
    EXPECT_EQ (meter.peakDb, -100.0f);
    tick (meter, 10);
    EXPECT_EQ (meter.peakDb, -100.0f);

    // A new, higher peak holds afresh.
    meter.targetDb = -50.0f;
    tick (meter, 1);
    EXPECT_EQ (meter.peakDb, -50.0f);
    // A new peak restarts the hold count at 45.
    EXPECT_EQ (meter.holdTicks, 45);
}

TEST (LedBargraphTest, RepaintsTheColumnOnTicksThatMoveSomethingAndNothingElse)
{
    LedBargraph meter;
    meter.setSize (30, 200);
    auto& repaints = RepaintCounter::attachTo (meter);

    // The first tick paints the column; silence that stands still, nothing.
    tick (meter, 3);
    EXPECT_EQ (repaints.areaRepaints, 1);
    // x 12 with width 18 is the right-hand part of the 30 px meter, so the scale to its left is
    // not repainted.
    EXPECT_EQ (repaints.areas.getBounds(), juce::Rectangle<int> (12, 0, 18, 200));

    // A rise to -6 dB: the column from its new top (and the flare above it)
    // down, and the new peak line. The scale beside them stays.
    repaints.areas.clear();
    meter.targetDb = -6.0f;
    tick (meter, 1);
    // The column spans y 197 down to 3 (194 px). −6 dB maps to 0.68, so top = 197 − 131.92 =
    // 65.08. The rectangle x 13, y 51.08, width 17, reaching y 200 becomes (12, 50, 18, 150) once
    // it is rounded out, grown by 1 and clipped to the bounds.
    const auto top = 197.0f - 194.0f * norvsum::dbToMeterPosition (-6.0f);
    EXPECT_EQ (repaints.areas.getBounds(), juce::Rectangle<float> (13.0f, top - 14.0f, 17.0f, 200.0f - top + 14.0f).getSmallestIntegerContainer().expanded (1).getIntersection (meter.getLocalBounds()));

    // A fall while the peak holds: the column only.
    repaints.areas.clear();
    meter.targetDb = -100.0f;
    tick (meter, 1);
    // While the peak holds, a fall needs only one rectangle and never a whole repaint.
    EXPECT_EQ (repaints.areas.getNumRectangles(), 1);
    EXPECT_EQ (repaints.wholeRepaints, 0);
}

// The meter over a panel colour, as the window shows it, painted whole or
// only within an area.
void paintOver (juce::Image& image, LedBargraph& meter, juce::Rectangle<int> area)
{
    juce::Graphics g (image);
    // Clipping first confines both the panel fill and the meter to the area, just as a partial
    // repaint would.
    g.reduceClipRegion (area);
    g.fillAll (juce::Colour (0xff5c6e78));
    meter.paintEntireComponent (g, false);
}

TEST (LedBargraphTest, RepaintingWhatATickChangesGivesTheWholeMetersPixels)
{
    LedBargraph meter;
    meter.glass = true;
    meter.setSize (30, 457);
    auto& repaints = RepaintCounter::attachTo (meter);

    juce::Image partly (juce::Image::ARGB, 30, 457, true);
    // The image starts from a full paint, and from then on only repainted areas are redrawn onto
    // it.
    paintOver (partly, meter, partly.getBounds());

    for (const auto level : { -6.0f, 8.0f, -30.0f, -100.0f })
    {
        meter.targetDb = level;

        // Fifty ticks outlast the 45-tick hold, so each level also covers the start of the peak's
        // fall.
        for (int step = 0; step < 50; ++step)
        {
            repaints.areas.clear();
            tick (meter, 1);

            for (const auto& area : repaints.areas)
                paintOver (partly, meter, area);
        }

        juce::Image whole (juce::Image::ARGB, 30, 457, true);
        paintOver (whole, meter, whole.getBounds());

        for (int y = 0; y < 457; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ (partly.getPixelAt (x, y), whole.getPixelAt (x, y)) << level << " dB at " << x << ", " << y;
    }
}

TEST (LedBargraphTest, DrawsAGlowingColumnUpToTheLevelAndItsScale)
{
    LedBargraph meter;
    meter.glass = true;
    meter.setSize (30, 457);
    // −20 dB maps to 0.4, the lower 40 % of the column.
    meter.targetDb = -20.0f;
    tick (meter, 1);
    const auto image = meter.createComponentSnapshot (meter.getLocalBounds());

    // The column runs from x 17 to 27 and from y 3 to 454; -20 dB lights its
    // lower 40 %, up to y 273.6, where the peak line sits.
    const auto columnCentre = 22;
    // Rows 440 and 300 lie below the level at 273.6 and must be lit. Rows 20 and 240 lie above it
    // and must be dark.
    EXPECT_TRUE (isOrangeRed (image.getPixelAt (columnCentre, 440))) << image.getPixelAt (columnCentre, 440).toString();
    EXPECT_TRUE (isOrangeRed (image.getPixelAt (columnCentre, 300))) << image.getPixelAt (columnCentre, 300).toString();
    EXPECT_TRUE (isDark (image.getPixelAt (columnCentre, 20))) << image.getPixelAt (columnCentre, 20).toString();
    EXPECT_TRUE (isDark (image.getPixelAt (columnCentre, 240))) << image.getPixelAt (columnCentre, 240).toString();

    // Row 273 holds the peak line, which is drawn brighter and warmer than the column.
    const auto peakLine = image.getPixelAt (columnCentre, 273);
    EXPECT_GT (peakLine.getRed(), 230) << peakLine.toString();
    EXPECT_GT (peakLine.getGreen(), 170) << peakLine.toString();

    // Scale numbers: red above 0 dB at the top, green below.
    const auto red = [] (juce::Colour c)
    { return c.getRed() > 150 && c.getGreen() < 110; };
    const auto green = [] (juce::Colour c)
    { return c.getGreen() > 120 && c.getRed() < 130; };
    // The 14 px strip at the left is where the scale numbers are drawn.
    EXPECT_GT (countPixels (image, { 0, 0, 14, 45 }, red), 5);
    EXPECT_GT (countPixels (image, { 0, 80, 14, 370 }, green), 50);
    // Below row 80 the scale has no red numbers at all.
    EXPECT_EQ (countPixels (image, { 0, 80, 14, 370 }, red), 0);
}

TEST (LedBargraphTest, PaintsAtAnySizeWithoutFault)
{
    LedBargraph meter;
    meter.glass = true;
    meter.targetDb = 10.0f;
    tick (meter, 1);
    juce::Image image (juce::Image::ARGB, 8, 8, true);

    // These sizes include zero and sizes too small to hold the column's margins. The test passes
    // if painting completes at every one of them.
    for (const auto size : { juce::Point<int> (0, 0), { 1, 1 }, { 3, 2 }, { 14, 5 }, { 20, 8 } })
    {
        meter.setSize (size.x, size.y);
        juce::Graphics g (image);
        meter.paint (g);
    }
}
