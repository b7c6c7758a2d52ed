/*
 * Checks TolmFader's mouse handling with the fader configured as the window does it: a vertical
 * slider that does not snap to the mouse, bound to the fader parameter by a SliderAttachment. A
 * press counts only on the cap or within 8 px of it, a grabbed drag moves the cap pixel for pixel,
 * Alt sets 0 dB, and double-click and wheel act anywhere. SyntheticMouse hands each gesture
 * straight to the fader's handlers.
 */
#include "editor/controls/TolmFader.h"
#include "processor/ParameterIds.h"
#include "processor/TolmStripProcessor.h"
#include "tests/editor/controls/SyntheticMouse.h"

#include <gtest/gtest.h>

using norvtolm::TolmFader;

namespace
{
// Counts the slider's change and drag callbacks, showing whether a press started a gesture.
struct SliderEvents : public juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override { ++changes; }
    void sliderDragStarted (juce::Slider*) override { ++dragStarts; }
    void sliderDragEnded (juce::Slider*) override { ++dragEnds; }

    int changes = 0, dragStarts = 0, dragEnds = 0;
};

// The channel fader, configured and bound as the window does it.
class TolmFaderTest : public ::testing::Test
{
protected:
    TolmFaderTest()
    {
        fader.setSliderStyle (juce::Slider::LinearVertical);
        fader.setSliderSnapsToMousePosition (false);
        fader.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        fader.setBounds (0, 0, 74, 400);
        window.setSize (470, 550);
        window.addAndMakeVisible (fader);
    }

    TolmStripProcessor processor;
    juce::Component window;
    TolmFader fader;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment { processor.apvts, ParameterIds::fader, fader };
    SyntheticMouse mouse { fader };
};
}

TEST_F (TolmFaderTest, OnlyAPressOnTheCapOrWithinEightPixelsOfItMovesTheFader)
{
    // At 400 px and -60 dB the 60 px cap spans 340 to 400, so presses from 332 to 407 grab and 331
    // and 408 do not; at 300 px the 55 px cap spans 245 to 300, giving 237 to 307.
    const struct
    {
        int height;
        double level;
        float y;
        bool grabs;
        float cap;
    } cases[] = {
        { 400, 10.0, 67.0f, true, 60.0f },
        { 400, 10.0, 68.0f, false, 60.0f },
        { 400, -60.0, 331.0f, false, 60.0f },
        { 400, -60.0, 332.0f, true, 60.0f },
        { 400, -60.0, 407.0f, true, 60.0f },
        { 400, -60.0, 408.0f, false, 60.0f },
        { 300, -60.0, 236.0f, false, 55.0f },
        { 300, -60.0, 237.0f, true, 55.0f },
        { 300, -60.0, 307.0f, true, 55.0f },
        { 300, -60.0, 308.0f, false, 55.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.height) + " px at " + juce::String (c.level) + " dB, press at " + juce::String (c.y));
        fader.setSize (74, c.height);
        fader.setValue (c.level);
        EXPECT_EQ (fader.capHeight(), c.cap);

        SliderEvents events;
        fader.addListener (&events);
        const juce::Point<float> press { 37.0f, c.y };
        // The drag heads into the travel, down from the top or up from the bottom, so a grabbed
        // cap always has room to change the value.
        const auto towardsTheMiddle = press.translated (0.0f, c.level > 0.0 ? 40.0f : -40.0f);

        mouse.press (press);
        EXPECT_EQ (fader.capGrabbed, c.grabs);
        mouse.dragTo (towardsTheMiddle);
        mouse.release (towardsTheMiddle);
        fader.removeListener (&events);

        EXPECT_FALSE (fader.capGrabbed);
        EXPECT_EQ (fader.getValue() != c.level, c.grabs);
        EXPECT_EQ (events.dragStarts, c.grabs ? 1 : 0);
        EXPECT_EQ (events.dragEnds, c.grabs ? 1 : 0);
        EXPECT_EQ (events.changes > 0, c.grabs);
    }
}

TEST_F (TolmFaderTest, TheCapFollowsTheDragPixelForPixelWithoutAJumpOnThePress)
{
    // The built-in layout's fader (a whole travel of 308 pixels), a tall one
    // and one whose travel is not whole.
    const struct
    {
        int height;
        double level;
        float drag;
    } cases[] = {
        { 363, 0.0, 100.0f },
        { 363, -40.0, -150.0f },
        { 400, 0.0, 200.0f },
        { 401, 10.0, 300.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.height) + " px from " + juce::String (c.level) + " dB by " + juce::String (c.drag));
        fader.setSize (74, c.height);
        fader.setValue (c.level);
        const auto centre = fader.capCentreY (c.level);
        // Pressing 5 px off the cap centre checks that the cap keeps that offset instead of
        // jumping its centre to the pointer.
        const juce::Point<float> grip { 37.0f, centre + 5.0f };

        mouse.press (grip);
        EXPECT_EQ (fader.getValue(), c.level);
        mouse.dragTo (grip.translated (0.0f, c.drag));
        mouse.release (grip.translated (0.0f, c.drag));

        // The cap centre moves by the drag distance within half a pixel.
        EXPECT_NEAR (fader.capCentreY (fader.getValue()) - centre, c.drag, 0.5f);
    }
}

TEST_F (TolmFaderTest, AnAltPressOnTheCapSetsTheDefaultLevel)
{
    fader.setValue (-20.0);
    // The press lands on the cap centre; the 0 dB also reaches the parameter through the
    // attachment.
    const auto cap = juce::Point<float> (37.0f, fader.capCentreY (-20.0));

    mouse.click (cap, juce::ModifierKeys::altModifier);

    EXPECT_EQ (fader.getValue(), 0.0);
    EXPECT_EQ (processor.apvts.getRawParameterValue (ParameterIds::fader)->load(), 0.0f);
}

TEST_F (TolmFaderTest, DoubleClickAndWheelWorkAnywhereOnTheFader)
{
    fader.setValue (-60.0);
    const juce::Point<float> offTheCap { 37.0f, 10.0f };

    mouse.doubleClick (offTheCap);
    // The entry is added to the fader's parent as its newest child, so the window's last child is
    // the one checked.
    auto* entry = dynamic_cast<juce::TextEditor*> (window.getChildComponent (window.getNumChildComponents() - 1));
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getText(), "-60.00");
    EXPECT_EQ (fader.getValue(), -60.0);

    mouse.wheel (offTheCap, 1.0f);
    EXPECT_GT (fader.getValue(), -60.0);
}
