#include "editor/meters/LampMeter.h"
#include "tests/support/PixelCount.h"
#include "tests/support/RepaintCounter.h"

#include <gtest/gtest.h>

using norvtolm::LampMeter;

namespace
{
bool isLit (juce::Colour c)
{
    return c.getRed() > 150;
}

bool isUnlit (juce::Colour c)
{
    return c.getAlpha() == 255 && c.getRed() < 70 && c.getGreen() < 40;
}

// Text is drawn light on a clear background.
int drawnIn (const juce::Image& image, juce::Rectangle<int> area)
{
    return countPixels (image, area, [] (juce::Colour c)
                        { return c.getBrightness() > 0.5f; });
}

// Counts the lit lamps of a rendered row: the pixel at each lamp's centre is
// either lit or dark. The label column is 26 pixels wide when there is a
// label, and the row keeps 11 pixels free at its right end.
int litLamps (const LampMeter& meter, const juce::Image& image)
{
    const auto left = meter.label.isNotEmpty() ? 26.0f : 0.0f;
    const auto pitch = ((float) meter.getWidth() - left - 11.0f) / (float) meter.lampCount;
    const auto centreY = ((float) meter.getHeight() - 9.0f) / 2.0f;
    int lit = 0;

    for (int i = 0; i < meter.lampCount; ++i)
    {
        const auto pixel = image.getPixelAt ((int) (left + ((float) i + 0.5f) * pitch), (int) centreY);
        EXPECT_TRUE (isLit (pixel) || isUnlit (pixel)) << "lamp " << i << ": " << pixel.toString();
        lit += isLit (pixel) ? 1 : 0;
    }

    return lit;
}
}

TEST (LampMeterTest, TakesTheMagnitudeAndRepaintsOnlyOnAChangeAbove0Point04DbOrAReturnToZero)
{
    struct Step
    {
        float db, level;
        bool repaints;
    };

    const Step steps[] = {
        { 0.3f, 0.0f, false }, // below 0.5 dB: no reduction
        { 5.0f, 5.0f, true },
        { 5.03f, 5.0f, false },
        { 5.05f, 5.05f, true },
        { -5.05f, 5.05f, false }, // the sign does not matter
        { -12.0f, 12.0f, true },
        { 12.04f, 12.0f, false },
        { 0.49f, 0.0f, true }, // back to none
        { 0.0f, 0.0f, false },
        { 0.5f, 0.5f, true },
        { 0.0f, 0.0f, true },
    };

    LampMeter meter;
    meter.setSize (144, 22);
    auto& repaints = RepaintCounter::attachTo (meter);

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.db);
        const auto before = repaints.wholeRepaints;
        meter.setLevel (step.db);
        EXPECT_EQ (meter.level, step.level);
        EXPECT_EQ (repaints.wholeRepaints - before, step.repaints ? 1 : 0);
    }

    EXPECT_EQ (repaints.areaRepaints, 0);
}

TEST (LampMeterTest, LightsTheShareOfLampsThatTheLevelIsOfTheRange)
{
    struct Case
    {
        const char* label;
        float rangeDb, db;
        int lit;
    };

    const Case cases[] = {
        { "L/C", 20.0f, 9.9f, 5 },
        { "L/C", 20.0f, 10.1f, 6 },
        { "L/C", 20.0f, -12.0f, 6 },
        { "L/C", 20.0f, 25.0f, 10 },
        { "L/C", 20.0f, 0.3f, 0 },
        { "EXP", 40.0f, 10.1f, 3 },
        { "", 20.0f, 9.9f, 5 }, // no label: the lamps take the whole width less 11 pixels
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.label) + " " + juce::String (c.rangeDb) + " dB range at " + juce::String (c.db) + " dB");
        LampMeter meter;
        meter.setSize (144, 22);
        meter.label = c.label;
        meter.rangeDb = c.rangeDb;
        meter.setLevel (c.db);

        EXPECT_EQ (litLamps (meter, meter.createComponentSnapshot (meter.getLocalBounds())), c.lit);
    }
}

TEST (LampMeterTest, DrawsTheLabelAndTheScaleUnderTheLamps)
{
    LampMeter meter;
    meter.setSize (144, 22);
    meter.label = "L/C";
    auto image = meter.createComponentSnapshot (meter.getLocalBounds());
    EXPECT_GT (drawnIn (image, { 0, 0, 23, 13 }), 5);

    // Marks of 5, 10, 15 and 20 dB, each centred under its place on the row,
    // which runs from x 26 to 133; nothing is printed at the row's start.
    for (const auto x : { 53, 80, 106, 133 })
        EXPECT_GT (drawnIn (image, { x - 6, 13, 12, 9 }), 3) << x;

    EXPECT_EQ (drawnIn (image, { 26, 13, 18, 9 }), 0);

    meter.label = {};
    image = meter.createComponentSnapshot (meter.getLocalBounds());
    EXPECT_EQ (drawnIn (image, { 0, 0, 2, 13 }), 0);
}

TEST (LampMeterTest, PaintsAtAnySizeWithoutFault)
{
    LampMeter meter;
    meter.label = "GATE";
    meter.setLevel (30.0f);
    juce::Image image (juce::Image::ARGB, 8, 8, true);

    for (const auto size : { juce::Point<int> (0, 0), { 1, 1 }, { 11, 9 }, { 30, 10 }, { 40, 12 } })
    {
        meter.setSize (size.x, size.y);
        juce::Graphics g (image);
        meter.paint (g);
    }
}
