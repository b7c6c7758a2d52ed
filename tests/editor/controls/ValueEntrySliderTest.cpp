/*
 * Drives ValueEntrySlider and a KnobGroup's knob with synthetic mouse gestures and typed keys, and
 * checks the text entry a double-click opens in the slider's parent. A typed value commits on
 * Return, on a press elsewhere in a headless window or on losing focus. Escape, an emptied entry
 * and texts with no finite value leave the value as it was. The knob tests bind a real parameter
 * and count its gestures, and the destruction tests remove slider, group or window while an entry
 * is open.
 */
#include "editor/controls/KnobGroup.h"
#include "editor/controls/ValueEntrySlider.h"
#include "processor/ParameterIds.h"
#include "processor/TolmStripProcessor.h"
#include "tests/editor/controls/HeadlessWindow.h"
#include "tests/editor/controls/SyntheticMouse.h"

#include <gtest/gtest.h>

using norvtolm::ValueEntrySlider;

namespace
{
// Returns the first direct child that is a TextEditor; an entry placed deeper is not found.
juce::TextEditor* findEntry (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* entry = dynamic_cast<juce::TextEditor*> (child))
            return entry;

    return nullptr;
}

// Feeds each character straight to the entry's keyPressed as a key with that code, so no keyboard
// focus is needed.
void type (juce::TextEditor& entry, const juce::String& text)
{
    for (auto character : text)
        entry.keyPressed (juce::KeyPress ((int) character, juce::ModifierKeys(), character));
}

struct GestureCounter : public juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
    void reset() { begins = ends = 0; }

    int begins = 0, ends = 0;
};

// A slider in a window-sized parent, as the window holds its fader.
class ValueEntryTest : public ::testing::Test
{
protected:
    ValueEntryTest()
    {
        window.setSize (470, 550);
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // A wide range, so typed values such as 12345 and -2500 commit unclamped.
        slider.setRange (-20000.0, 20000.0);
        slider.setBounds (100, 100, 42, 42);
        window.addAndMakeVisible (slider);
    }

    // Puts the window on the desktop through its headless peer so window.click can deliver real
    // mouse events; tests that only call the handlers skip this.
    void show()
    {
        window.addToDesktop (0);
        window.setVisible (true);
    }

    juce::TextEditor* openEntry()
    {
        mouse.doubleClick (centre);
        return findEntry (window);
    }

    // Types into a fresh entry and presses Return or Escape.
    void enter (const juce::String& text, int key = juce::KeyPress::returnKey)
    {
        auto* entry = openEntry();
        ASSERT_NE (entry, nullptr);
        type (*entry, text);
        entry->keyPressed (juce::KeyPress (key));
        // The entry may close after the key press returns, so wait for it to leave the window
        // before reading the value.
        ASSERT_TRUE (waitUntil ([this]
                                { return findEntry (window) == nullptr; }));
    }

    HeadlessWindow window;
    ValueEntrySlider slider;
    SyntheticMouse mouse { slider };
    const juce::Point<float> centre { 21.0f, 21.0f };
};
}

TEST_F (ValueEntryTest, TypedTextsCommitTheirValue)
{
    // k stands for thousands and marks the decimal place (2k5 is 2500, k5 is 500), a comma is a
    // decimal point, spaces and units are ignored, and letters alone, nan and inf commit 0.
    const struct
    {
        const char* typed;
        double value;
    } cases[] = {
        { "2k5", 2500.0 },
        { "1.2k", 1200.0 },
        { "12k345", 12345.0 },
        { "-2k5", -2500.0 },
        { "k5", 500.0 },
        { "-6,5 dB", -6.5 },
        { "3k", 3000.0 },
        { "0,5", 0.5 },
        { " 7 Hz ", 7.0 },
        { "2K", 2000.0 },
        { "loud", 0.0 },
        { "nan", 0.0 },
        { "inf", 0.0 },
        { "1e999", 1999.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Starting from 111 keeps a text that commits nothing apart from every expected result.
        slider.setValue (111.0);
        enter (c.typed);
        EXPECT_DOUBLE_EQ (slider.getValue(), c.value);
    }
}

TEST_F (ValueEntryTest, TextsWithoutAFiniteValueCommitNothing)
{
    // 400 nines exceed the largest double, so neither this nor 1k followed by it has a finite
    // value.
    const juce::String huge = juce::String::repeatedString ("9", 400);

    for (const auto& typed : { juce::String ("1e999k"), juce::String ("nank"), juce::String ("infk"), juce::String ("-infk"),
                               "1k" + huge, huge })
    {
        SCOPED_TRACE (typed);
        slider.setValue (111.0);
        enter (typed);
        EXPECT_EQ (slider.getValue(), 111.0);
    }
}

TEST_F (ValueEntryTest, EntryShowsTheValueWithTwoDecimalsFullySelectedOverTheSlider)
{
    slider.setValue (-10.0);
    slider.setTransform (juce::AffineTransform::scale (1.5f));

    auto* entry = openEntry();

    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getText(), "-10.00");
    EXPECT_EQ (entry->getHighlightedRegion(), juce::Range<int> (0, 6));
    // The entry is 54 x 16 centred on the slider's centre at 121, 121: 121 - 27 = 94 and 121 - 8 =
    // 113; it also takes the slider's 1.5 scale.
    EXPECT_EQ (entry->getBounds(), juce::Rectangle<int> (94, 113, 54, 16));
    EXPECT_EQ (entry->getTransform(), slider.getTransform());
    EXPECT_TRUE (entry->isVisible());
    EXPECT_FALSE (slider.isParentOf (entry));
}

TEST_F (ValueEntryTest, EscapeAndAnEmptiedEntryLeaveTheValue)
{
    slider.setValue (42.0);
    enter ("3k", juce::KeyPress::escapeKey);
    EXPECT_EQ (slider.getValue(), 42.0);

    // A backspace deletes the selected text.
    enter ("\b");
    EXPECT_EQ (slider.getValue(), 42.0);
}

TEST_F (ValueEntryTest, ASliderWithoutParentOpensNoEntry)
{
    ValueEntrySlider alone;
    SyntheticMouse { alone }.doubleClick (centre);
    // Without a parent no entry opens, and none is added inside the slider either.
    EXPECT_EQ (findEntry (alone), nullptr);
}

TEST_F (ValueEntryTest, APressElsewhereUnderTheWindowCommitsAndOneOnTheEntryDoesNot)
{
    juce::Component elsewhere;
    elsewhere.setBounds (300, 300, 50, 50);
    window.addAndMakeVisible (elsewhere);
    show();
    slider.setValue (1.0);

    auto* entry = openEntry();
    ASSERT_NE (entry, nullptr);
    type (*entry, "2k5");
    const auto before = slider.getValue();

    // A press on the entry goes through the peer and leaves it open and uncommitted; the one at
    // 320, 320 lands on elsewhere and commits 2500.
    window.click (entry->getBounds().getCentre().toFloat());
    EXPECT_EQ (findEntry (window), entry);
    EXPECT_EQ (slider.getValue(), before);

    window.click ({ 320.0f, 320.0f });
    EXPECT_EQ (findEntry (window), nullptr);
    EXPECT_EQ (slider.getValue(), 2500.0);
}

TEST_F (ValueEntryTest, LosingTheKeyboardFocusCommits)
{
    juce::Component elsewhere;
    elsewhere.setWantsKeyboardFocus (true);
    window.addAndMakeVisible (elsewhere);
    show();
    slider.setValue (1.0);

    auto* entry = openEntry();
    ASSERT_NE (entry, nullptr);
    // The entry may gain focus only once the message loop runs, so wait for it before typing;
    // focus moving elsewhere is then a real loss.
    ASSERT_TRUE (waitUntil ([entry]
                            { return entry->hasKeyboardFocus (false); }));
    type (*entry, "3k");

    elsewhere.grabKeyboardFocus();

    ASSERT_TRUE (waitUntil ([this]
                            { return findEntry (window) == nullptr; }));
    EXPECT_EQ (slider.getValue(), 3000.0);
}

// The window and the slider may go in either order while an entry is open;
// nothing may be left pointing at the one that went first (the sanitizer run
// catches what these expectations cannot).
TEST_F (ValueEntryTest, DestroyingTheSliderWithAnOpenEntryDiscardsItAndLeavesNoListener)
{
    show();

    auto doomed = std::make_unique<ValueEntrySlider>();
    doomed->setRange (0.0, 10.0);
    doomed->setBounds (10, 10, 40, 40);
    window.addAndMakeVisible (*doomed);
    SyntheticMouse { *doomed }.doubleClick (centre);

    auto* entry = findEntry (window);
    ASSERT_NE (entry, nullptr);
    type (*entry, "5");

    doomed.reset();

    // The entry is gone as soon as the slider is; the later click and message loop must find
    // nothing left pointing at it.
    EXPECT_EQ (findEntry (window), nullptr);
    window.click ({ 200.0f, 200.0f });
    runMessageLoop (50);
}

TEST_F (ValueEntryTest, DestroyingTheWindowBeforeTheSliderWithAnOpenEntryIsSafe)
{
    auto outer = std::make_unique<juce::Component>();
    auto holder = std::make_unique<juce::Component>();
    auto doomed = std::make_unique<ValueEntrySlider>();
    outer->setSize (200, 200);
    holder->setSize (100, 100);
    doomed->setBounds (10, 10, 40, 40);
    outer->addAndMakeVisible (*holder);
    holder->addAndMakeVisible (*doomed);
    SyntheticMouse { *doomed }.doubleClick (centre);
    ASSERT_NE (findEntry (*holder), nullptr);

    // Deleting outer detaches holder without deleting it; the slider then goes while holder lives
    // and must take its entry out of holder.
    outer.reset();
    doomed.reset();
    EXPECT_EQ (findEntry (*holder), nullptr);
}

namespace
{
// A knob bound to a real parameter, configured as the window configures it.
class BoundKnobTest : public ::testing::Test
{
protected:
    // Members are built in order: the processor before the parameter reference and the group that
    // use it, and the group before the mouse that holds its knob.
    explicit BoundKnobTest (const char* parameterId = ParameterIds::compThr)
        : parameter (*processor.apvts.getParameter (parameterId)),
          group (std::make_unique<norvtolm::KnobGroup> (parameterId, "THR", processor.apvts.getParameterRange (parameterId), std::vector<norvtolm::ScaleMark>(), 5.498f, 0.785f))
    {
        auto& knob = group->knob;
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setRotaryParameters (5.498f, 0.785f, true);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        group->attachment = std::make_unique<juce::SliderParameterAttachment> (parameter, knob);
        knob.altToggle = true;
        // toggleValue is the parameter's default in real units, the value an Alt-click sets.
        knob.toggleValue = group->range.convertFrom0to1 (parameter.getDefaultValue());
        group->setBounds (0, 0, 88, 84);
        window.setSize (470, 550);
        window.addAndMakeVisible (*group);
        parameter.addListener (&gestures);
    }

    // The listener is removed first, since gestures is destroyed before the processor that owns
    // the parameter.
    ~BoundKnobTest() override { parameter.removeListener (&gestures); }

    double parameterValue() const { return parameter.convertFrom0to1 (parameter.getValue()); }

    TolmStripProcessor processor;
    juce::RangedAudioParameter& parameter;
    juce::Component window;
    std::unique_ptr<norvtolm::KnobGroup> group;
    SyntheticMouse mouse { group->knob };
    GestureCounter gestures;
    const juce::Point<float> centre { 21.0f, 21.0f };
};

class CompReleaseKnobTest : public BoundKnobTest
{
protected:
    CompReleaseKnobTest() : BoundKnobTest (ParameterIds::compRel) {}
};
}

TEST_F (CompReleaseKnobTest, AnEntryReachesTheParameterAsOneGestureLimitedToTheRange)
{
    // Typed values are held to the release range: letters give 0, which becomes the bottom at 30,
    // and 9k becomes the top at 3300.
    const struct
    {
        const char* typed;
        double value;
    } cases[] = { { "2k5", 2500.0 }, { "letters", 30.0 }, { "9k", 3300.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        mouse.doubleClick (centre);
        // The double-click's own presses may start gestures, so counting starts after it; the
        // commit must then be exactly one gesture.
        gestures.reset();

        auto* entry = findEntry (*group);
        ASSERT_NE (entry, nullptr);
        type (*entry, c.typed);
        entry->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (waitUntil ([this]
                                { return findEntry (*group) == nullptr; }));

        EXPECT_NEAR (parameterValue(), c.value, 1e-3);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
    }
}

TEST_F (BoundKnobTest, AltClicksToggleBetweenTheDefaultAndTheValueBefore)
{
    // Each press: with Alt or without, and the value after it.
    const struct
    {
        const char* name;
        std::vector<std::pair<bool, double>> presses;
    } sequences[] = {
        { "two Alt-clicks: default, then back", { { true, 20.0 }, { true, 5.0 } } },
        { "a plain click forgets the saved value", { { true, 20.0 }, { false, 20.0 }, { true, 20.0 }, { true, 20.0 } } },
    };

    // The second sequence: Alt saves 5 and sets the default 20, a plain click forgets 5, Alt saves
    // 20 and sets 20, and the last Alt returns to the saved 20; the opening plain click clears
    // what the previous sequence saved.
    for (const auto& sequence : sequences)
    {
        SCOPED_TRACE (sequence.name);
        group->knob.setValue (5.0);
        mouse.click (centre);

        for (const auto& [alt, value] : sequence.presses)
        {
            gestures.reset();
            mouse.click (centre, juce::ModifierKeys (alt ? juce::ModifierKeys::altModifier : 0));
            EXPECT_NEAR (parameterValue(), value, 1e-4);
            EXPECT_EQ (gestures.begins, 1);
            EXPECT_EQ (gestures.ends, 1);
        }
    }
}

TEST_F (BoundKnobTest, InvertedKnobsTurnDownOnAnUpwardDragAndAnUpwardWheelStep)
{
    for (const auto inverted : { false, true })
    {
        SCOPED_TRACE (inverted ? "inverted" : "plain");
        auto& knob = group->knob;
        knob.invertY = inverted;
        const auto sign = inverted ? -1.0 : 1.0;

        knob.setValue (5.0);
        mouse.press (centre);
        mouse.dragTo (centre.translated (0.0f, -20.0f));
        mouse.release (centre.translated (0.0f, -20.0f));
        // A 20 px upward drag must raise the value by more than 0.5, or lower it when inverted;
        // the wheel step below is held to the same.
        EXPECT_GT (sign * (parameterValue() - 5.0), 0.5);

        knob.setValue (5.0);
        mouse.wheel (centre, 1.0f);
        EXPECT_GT (sign * (parameterValue() - 5.0), 0.5);
    }
}

TEST_F (BoundKnobTest, DestroyingTheGroupMidDragOrWithAnOpenEntryIsClean)
{
    mouse.doubleClick (centre);
    ASSERT_NE (findEntry (*group), nullptr);
    mouse.press (centre);
    mouse.dragTo (centre.translated (0.0f, -30.0f));

    // Here the entry sits in the group, the knob's parent, so it goes with the group and leaves
    // the window with no children.
    group.reset();
    runMessageLoop (50);
    EXPECT_EQ (window.getNumChildComponents(), 0);
}
