/*
 * Renders a rotary knob and a toggle button through TolmLookAndFeel into images and checks the
 * colours of sampled pixels. The knob test builds a KnobGeometry from the same bounds, value and
 * angles that configureKnob sets, so it can find where the pointer, cap and scale arc should be.
 * The button tests sample the lamp rectangle given by LampButtonGeometry. They also compare
 * backgrounds drawn with and without the hover and press flags, to show which regions those flags
 * change.
 */
#include "editor/lookandfeel/KnobGeometry.h"
#include "editor/lookandfeel/LampButtonGeometry.h"
#include "editor/lookandfeel/TolmLookAndFeel.h"
#include "tests/editor/lookandfeel/Rendering.h"

#include <gtest/gtest.h>

namespace
{
using norvtolm::KnobGeometry;

class TolmLookAndFeelTest : public ::testing::Test
{
protected:
    // A knob as the window makes one: a 42 px rotary slider without a text box.
    void configureKnob (juce::Colour colour, const juce::String& marks)
    {
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        // These angles must match the ones handed to KnobGeometry in the test, or every sampled
        // point would miss the part it means to check.
        knob.setRotaryParameters (startAngle, endAngle, true);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setColour (juce::Slider::rotarySliderFillColourId, colour);
        knob.setLookAndFeel (&lookAndFeel);
        knob.setRange (0.0, 1.0);
        knob.setValue (0.5);
        // The marks go in as text under the "scaleN" property, and the test's single mark ends in
        // a comma.
        knob.getProperties().set ("scaleN", marks);
        knob.setBounds (0, 0, 42, 42);
    }

    // These angles are shared by configureKnob and by the KnobGeometry in the test, so the drawing
    // and the sampling agree on where the sweep starts and ends.
    static constexpr float startAngle = 0.785f, endAngle = 5.498f;

    norvtolm::TolmLookAndFeel lookAndFeel;
    juce::Slider knob;
    juce::TextButton button;
};

TEST_F (TolmLookAndFeelTest, KnobShowsCapPointerAndArcWithAGapAtTheMark)
{
    // One mark halfway between two ticks, where only the arc could be.
    const auto mark = startAngle + 2.5f * (endAngle - startAngle) / 7.0f;
    // The span is 4.713 rad, so the mark sits at 0.785 + 2.5 × 4.713 / 7 ≈ 2.468 rad.
    configureKnob (juce::Colour (0xffd2372a), juce::String (mark) + ",");
    const auto image = snapshotOf (knob);
    // The 0.5 here matches the knob's setValue (0.5), so valueAngle is the angle at which the
    // pointer is drawn.
    const KnobGeometry geometry (knob.getLocalBounds(), 0.5f, startAngle, endAngle);

    const auto pixelAt = [&] (float angle, float distance)
    {
        const auto point = geometry.pointAt (angle, distance).roundToInt();
        return image.getPixelAt (point.x, point.y);
    };

    // At 0.6 of the cap radius along the value angle, the pointer should read as near-white:
    // bright and barely saturated.
    const auto pointer = pixelAt (geometry.valueAngle, 0.6f * geometry.capRadius);
    EXPECT_GT (pointer.getBrightness(), 0.85f);
    EXPECT_LT (pointer.getSaturation(), 0.15f);

    // Adding π gives the side opposite the pointer, where only the cap's fill should show, with
    // its hue close to the configured colour.
    const auto cap = pixelAt (geometry.valueAngle + juce::MathConstants<float>::pi, 0.5f * geometry.capRadius);
    EXPECT_NEAR (cap.getHue(), juce::Colour (0xffd2372a).getHue(), 0.03f);
    EXPECT_GT (cap.getSaturation(), 0.5f);

    // At 1.5 sevenths of the sweep the point also falls between ticks, but away from the mark, so
    // the arc must be opaque and bright there, in contrast to the gap.
    const auto arc = pixelAt (startAngle + 1.5f * (endAngle - startAngle) / 7.0f, geometry.scaleRadius);
    EXPECT_GT (arc.getFloatAlpha(), 0.6f);
    EXPECT_GT (arc.getBrightness(), 0.7f);

    // At the mark's own angle the arc is interrupted, so the pixel is mostly transparent.
    const auto gap = pixelAt (mark, geometry.scaleRadius);
    EXPECT_LT (gap.getFloatAlpha(), 0.3f);
}

TEST_F (TolmLookAndFeelTest, LitLampShowsItsColourBrighterThanUnlit)
{
    const juce::Colour green (0xff3fb84a);
    button.setButtonText ("L/C");
    configureToggle (button, lookAndFeel, green, 46, 17);
    const auto unlit = snapshotOf (button);
    button.setToggleState (true, juce::dontSendNotification);
    const auto lit = snapshotOf (button);

    // reduced (2) keeps the sampled rectangle clear of the lamp's anti-aliased edge.
    const auto lamp = norvtolm::LampButtonGeometry (46.0f, 17.0f).lamp.toNearestIntEdges().reduced (2);
    const auto litColour = meanColour (lit, lamp), unlitColour = meanColour (unlit, lamp);
    EXPECT_NEAR (litColour.getHue(), green.getHue(), 0.05f);
    EXPECT_GT (litColour.getSaturation(), 0.3f);
    // Lit must beat unlit by more than 0.3 in brightness, not merely be brighter.
    EXPECT_GT (litColour.getBrightness(), unlitColour.getBrightness() + 0.3f);
    EXPECT_GT (litColour.getBrightness(), 0.7f);
}

TEST_F (TolmLookAndFeelTest, HoverAndPressChangeOnlyTheBody)
{
    configureToggle (button, lookAndFeel, juce::Colour (0xffe8c93a), 46, 17);
    // bodyPart is a 4 by 4 patch near the top-left corner. lampPart is the rightmost 10 pixels
    // across the full 17 px height (36 + 10 = 46).
    const juce::Rectangle<int> bodyPart (3, 3, 4, 4), lampPart (36, 0, 10, 17);

    for (auto on : { false, true })
    {
        button.setToggleState (on, juce::dontSendNotification);
        // The background with neither flag set is the reference for both the hover and the press
        // cases.
        const auto plain = backgroundOf (button, false, false);

        for (auto [highlighted, down] : { std::pair { true, false }, std::pair { false, true } })
        {
            const auto changed = backgroundOf (button, highlighted, down);
            // Streaming the three flags names the failing combination.
            EXPECT_FALSE (samePixels (plain, changed, bodyPart)) << on << highlighted << down;
            EXPECT_TRUE (samePixels (plain, changed, lampPart)) << on << highlighted << down;
        }
    }
}
}
