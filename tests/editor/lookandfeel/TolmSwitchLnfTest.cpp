/*
 * Checks TolmSwitchLnf on an 11 by 11 toggle, reading the mean colour of the middle 3 by 3 pixels.
 * Lit must show the LED colour and be much brighter than unlit. Hover must change the centre only
 * while the switch is unlit, and a press must darken it in both states. Setting button text must
 * leave every pixel unchanged.
 */
#include "editor/lookandfeel/TolmSwitchLnf.h"
#include "tests/editor/lookandfeel/Rendering.h"

#include <gtest/gtest.h>

namespace
{
class TolmSwitchLnfTest : public ::testing::Test
{
protected:
    void SetUp() override { configureToggle (pullSwitch, lookAndFeel, red, 11, 11); }

    const juce::Colour red { 0xffd2372a };
    // Columns and rows 4 to 6 are the centre of the 11 by 11 switch.
    const juce::Rectangle<int> centre { 4, 4, 3, 3 };
    norvtolm::TolmSwitchLnf lookAndFeel;
    juce::TextButton pullSwitch;
};

TEST_F (TolmSwitchLnfTest, LitLedShowsItsColourBrighterThanUnlit)
{
    const auto unlit = meanColour (snapshotOf (pullSwitch), centre);
    pullSwitch.setToggleState (true, juce::dontSendNotification);
    const auto lit = meanColour (snapshotOf (pullSwitch), centre);

    EXPECT_NEAR (lit.getHue(), red.getHue(), 0.05f);
    EXPECT_GT (lit.getSaturation(), 0.3f);
    EXPECT_GT (lit.getBrightness(), unlit.getBrightness() + 0.3f);
}

TEST_F (TolmSwitchLnfTest, HoverShowsOnlyWhileUnlitAndPressDarkensBoth)
{
    for (auto on : { false, true })
    {
        pullSwitch.setToggleState (on, juce::dontSendNotification);
        const auto plain = meanColour (backgroundOf (pullSwitch, false, false), centre);
        const auto hovered = meanColour (backgroundOf (pullSwitch, true, false), centre);
        // The press is drawn with highlighted also set, so the next check compares it against the
        // hovered look rather than the plain one.
        const auto pressed = meanColour (backgroundOf (pullSwitch, true, true), centre);

        // hovered differs from plain exactly when the switch is off, so the same line checks both
        // toggle states.
        EXPECT_EQ (hovered != plain, ! on) << on;
        EXPECT_LT (pressed.getBrightness(), hovered.getBrightness()) << on;
    }
}

TEST_F (TolmSwitchLnfTest, ShowsNoText)
{
    const auto withoutText = snapshotOf (pullSwitch);
    pullSwitch.setButtonText ("pull -20");
    // samePixels over the whole bounds after setting the text shows the text is never drawn.
    EXPECT_TRUE (samePixels (withoutText, snapshotOf (pullSwitch), pullSwitch.getLocalBounds()));
}
}
