/*
 * Renders a vertical fader through VodLookAndFeel and finds the cream cap by scanning one pixel
 * column from top to bottom. It checks that the cap sits where the fader's own value puts it. It
 * also checks that the slider position passed into drawLinearSlider has no effect on the result.
 */
#include "editor/lookandfeel/FaderGeometry.h"
#include "editor/lookandfeel/VodLookAndFeel.h"
#include "tests/editor/lookandfeel/Rendering.h"

#include <gtest/gtest.h>

namespace
{
class VodLookAndFeelTest : public ::testing::Test
{
protected:
    // The channel fader as the window makes it.
    void SetUp() override
    {
        fader.setSliderStyle (juce::Slider::LinearVertical);
        fader.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        fader.setLookAndFeel (&lookAndFeel);
        fader.setRange (0.0, 1.0);
        // The cap width and inset travel reach the look-and-feel through these component
        // properties, as the window sets them.
        fader.getProperties().set ("capWidthMult", 0.682);
        fader.getProperties().set ("insetCapTravel", true);
        fader.setBounds (0, 0, 74, 363);
    }

    // The first and last rows where a column left of the slot shows the
    // cream cap.
    juce::Range<int> capRowsAt (int column)
    {
        const auto image = snapshotOf (fader);
        int first = -1, last = -1;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            const auto pixel = image.getPixelAt (column, y);
            // A pixel counts as cream when it is opaque, its red exceeds 120 and its red exceeds
            // its blue by more than 30.
            const bool cream = pixel.getAlpha() == 255 && pixel.getRed() > 120 && pixel.getRed() > pixel.getBlue() + 30;

            if (cream)
            {
                first = first < 0 ? y : first;
                last = y;
            }
        }

        // The range end is exclusive, hence last + 1. If no row is cream the result is {-1, 0}.
        return { first, last + 1 };
    }

    norvsum::VodLookAndFeel lookAndFeel;
    juce::Slider fader;
};

TEST_F (VodLookAndFeelTest, CapIsDrawnWhereTheValuePutsIt)
{
    for (auto value : { 0.25, 0.9 })
    {
        fader.setValue (value);
        // The cap is 55 px tall and travels over 363 − 55 = 308 px. Its top is at 308 × 0.75 = 231
        // for 0.25, and 308 × 0.1 = 30.8 for 0.9.
        const auto expected = (363.0f - 55.0f) * (1.0f - (float) value);
        const auto rows = capRowsAt (24);
        EXPECT_NEAR (rows.getStart(), expected, 1.5f) << value;
        EXPECT_NEAR (rows.getEnd(), expected + 55.0f, 1.5f) << value;
    }
}

TEST_F (VodLookAndFeelTest, SliderPositionsHandedInDoNotMoveTheCap)
{
    fader.setValue (0.4);

    const auto drawnWith = [&] (float sliderPos)
    {
        // The call passes x 0, y 12, width 74, height 339, with 351 and 12 as the minimum and
        // maximum positions. Only sliderPos varies between the two images.
        return drawnInto (74, 363, [&] (juce::Graphics& g)
                          { lookAndFeel.drawLinearSlider (g, 0, 12, 74, 339, sliderPos, 351.0f, 12.0f, juce::Slider::LinearVertical, fader); });
    };

    // Identical pixels for positions 20 and 300 mean the cap follows the fader's value of 0.4, not
    // the position handed in.
    EXPECT_TRUE (samePixels (drawnWith (20.0f), drawnWith (300.0f), { 0, 0, 74, 363 }));
}
}
