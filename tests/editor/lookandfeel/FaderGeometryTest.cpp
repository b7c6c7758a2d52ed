#include "editor/lookandfeel/FaderGeometry.h"
#include "tests/editor/lookandfeel/ExpectRectangle.h"

#include <gtest/gtest.h>

namespace
{
using norvsum::FaderGeometry;

// The channel fader's track area: JUCE's vertical slider layout takes
// min(12, width / 2) off the top and the bottom.
juce::Rectangle<int> trackOf (int width, int height)
{
    const auto indent = std::min (12, width / 2);
    return { 0, indent, width, height - 2 * indent };
}

FaderGeometry channelFader (float proportion, int height = 363)
{
    return { trackOf (74, height), (float) height, proportion, 0.682f, true };
}

TEST (FaderGeometry, SlotAndCapOfTheChannelFader)
{
    const auto fader = channelFader (0.5f);
    EXPECT_FLOAT_EQ (fader.slotWidth, 13.32f);
    EXPECT_FLOAT_EQ (fader.centreX, 37.0f);
    EXPECT_NEAR (fader.cap.getWidth(), 28.06f, 0.005f);
    EXPECT_FLOAT_EQ (fader.cap.getCentreX(), 37.0f);
    EXPECT_FLOAT_EQ (fader.cap.getHeight(), 55.0f);

    // The slot spans the whole component, though the ticks use the track.
    expectRectangle (fader.slot, { 30.34f, 0.0f, 13.32f, 363.0f });

    // The cap is 55 px high up to a fader 366.67 px high, then 15 % of it.
    EXPECT_FLOAT_EQ (channelFader (0.5f, 366).cap.getHeight(), 55.0f);
    EXPECT_FLOAT_EQ (channelFader (0.5f, 400).cap.getHeight(), 60.0f);

    // A narrow fader still gets an 8 px slot.
    EXPECT_FLOAT_EQ (FaderGeometry (trackOf (40, 300), 300.0f, 0.5f, 1.0f, false).slotWidth, 8.0f);
}

TEST (FaderGeometry, InsetCapTravelsInsideTheFader)
{
    EXPECT_FLOAT_EQ (channelFader (0.0f).cap.getY(), 308.0f);
    EXPECT_FLOAT_EQ (channelFader (0.25f).cap.getY(), 231.0f);
    EXPECT_FLOAT_EQ (channelFader (1.0f).cap.getY(), 0.0f);
}

TEST (FaderGeometry, WithoutThePropertiesTheCapCentreRunsEdgeToEdge)
{
    const auto atMinimum = FaderGeometry (trackOf (74, 363), 363.0f, 0.0f, 1.0f, false);
    const auto atMaximum = FaderGeometry (trackOf (74, 363), 363.0f, 1.0f, 1.0f, false);
    EXPECT_FLOAT_EQ (atMinimum.cap.getWidth(), 0.556f * 74.0f);
    EXPECT_FLOAT_EQ (atMinimum.cap.getCentreY(), 363.0f);
    EXPECT_FLOAT_EQ (atMaximum.cap.getCentreY(), 0.0f);
    EXPECT_FLOAT_EQ (atMaximum.cap.getY(), -27.5f);
    // The highlight sits a pixel below the cap's top, truncated toward zero.
    EXPECT_FLOAT_EQ (atMaximum.topHighlight().getY(), -26.0f);
}

TEST (FaderGeometry, TicksSitOnTheTrackWhereverTheCapIs)
{
    // +12 dB at the track's top, -60 dB at its bottom, whole pixels.
    const int expectedY[] = { 12, 40, 68, 96, 125, 181, 294 };

    for (auto proportion : { 0.0f, 0.7f })
    {
        const auto fader = channelFader (proportion);

        for (size_t i = 0; i < FaderGeometry::tickDecibels.size(); ++i)
        {
            EXPECT_EQ (fader.tickY (i), expectedY[i]) << FaderGeometry::tickDecibels[i];
            expectRectangle (fader.leftTick (i), { 26.34f, (float) expectedY[i], 3.0f, 1.0f });
            expectRectangle (fader.rightTick (i), { 44.66f, (float) expectedY[i], 3.0f, 1.0f });
        }
    }
}

TEST (FaderGeometry, GripLinesOnlyOnACapWiderThan6Px)
{
    const auto fader = channelFader (1.0f);
    ASSERT_TRUE (fader.hasGrip());
    const int expectedY[] = { 11, 16, 22, 27, 33, 38, 44 };

    for (int i = 0; i < FaderGeometry::numGripLines; ++i)
        EXPECT_EQ (fader.gripLineY (i), expectedY[i]) << i;

    expectRectangle (fader.gripLine (0), { fader.cap.getX() + 3.0f, 11.0f, fader.cap.getWidth() - 6.0f, 1.0f });

    EXPECT_FALSE (FaderGeometry (trackOf (100, 300), 300.0f, 0.5f, 0.1f, true).hasGrip()); // 5.56 px
    EXPECT_TRUE (FaderGeometry (trackOf (100, 300), 300.0f, 0.5f, 0.12f, true).hasGrip()); // 6.67 px
}
}
