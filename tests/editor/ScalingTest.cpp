/*
 * Checks how the editor picks and keeps its scale: on opening from the stored default or from the
 * instance's own choice, through selectEditorScale and applyScale, and under a host window that
 * resizes it. The base size is 470 by 550 and scales run from 1 to 2; children keep their unscaled
 * bounds and get a scale transform while the window itself changes size. A chosen scale goes to
 * the processor's guiScale and savedGuiScale, sets guiScaleUserSet, and becomes the global
 * default. A resize off the scale is put back until a host has refused four re-applies, after
 * which the host's size stands.
 */
#include "EditorFixture.h"

#include "tests/editor/controls/SyntheticMouse.h"

namespace
{
class ScalingTest : public EditorFixture
{
};

TEST_F (ScalingTest, AnInstanceWithoutAChosenScaleOpensAtTheDefaultScale)
{
    struct Case
    {
        const char* stored; // the settings file's defaultScale, or none
        float scale;
        juce::Point<int> size;
    };

    // A stored 3 is limited to 2, 0.5 to 1, and the unparsable nan gives 1; 1.75 gives 470 x 1.75
    // = 822.5 and 550 x 1.75 = 962.5.
    const Case cases[] = {
        { nullptr, 1.0f, { 470, 550 } },
        { "3", 2.0f, { 940, 1100 } },
        { "0.5", 1.0f, { 470, 550 } },
        { "1.75", 1.75f, { 822, 962 } }, // 822.5 x 962.5: ties go to the even size
        { "nan", 1.0f, { 470, 550 } },
    };

    for (auto& c : cases)
    {
        // Each case starts with no user files, so an earlier case's stored scale cannot carry
        // over.
        resetUserFiles();

        if (c.stored != nullptr)
            norvtolm::getGlobalSettings().setValue ("defaultScale", c.stored);

        auto& window = openEditor();
        EXPECT_EQ (juce::Point<int> (window.getWidth(), window.getHeight()), c.size) << (c.stored != nullptr ? c.stored : "none");
        EXPECT_EQ (processor.guiScale.load(), c.scale);
    }
}

TEST_F (ScalingTest, AChosenScaleWinsOverTheDefault)
{
    norvtolm::saveDefaultScale (2.0f);
    // guiScaleUserSet marks savedGuiScale as the instance's choice, so 1.25 beats the stored 2:
    // 587.5 rounds to 588 and 687.5 to 688.
    processor.guiScaleUserSet = true;
    processor.savedGuiScale = 1.25f;

    auto& window = openEditor();

    EXPECT_EQ (window.getWidth(), 588);
    EXPECT_EQ (window.getHeight(), 688);
    EXPECT_EQ (processor.guiScale.load(), 1.25f);
}

TEST_F (ScalingTest, ChoosingASizeScalesEveryChildAndBecomesTheInstancesAndTheDefault)
{
    auto& window = openEditor();
    const auto& knob = child ("tolm_compThr");
    const std::pair<float, juce::Point<int>> sizes[] = { { 1.0f, { 470, 550 } }, { 1.25f, { 588, 688 } }, { 1.5f, { 705, 825 } }, { 1.75f, { 822, 962 } }, { 2.0f, { 940, 1100 } } };

    for (auto& [scale, size] : sizes)
    {
        window.selectEditorScale (scale);

        EXPECT_EQ (juce::Point<int> (window.getWidth(), window.getHeight()), size);
        EXPECT_EQ (processor.guiScale.load(), scale);
        EXPECT_EQ (processor.savedGuiScale.load(), scale);
        EXPECT_TRUE (processor.guiScaleUserSet.load());
        EXPECT_EQ (norvtolm::readDefaultScale(), scale);
        // getBounds stays in 470 by 550 coordinates at every scale; only the transform, seen
        // through getBoundsInParent, grows by the window width over 470.
        EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (60, 232, 88, 84));
        EXPECT_EQ (knob.getBoundsInParent(), juce::Rectangle<int> (60, 232, 88, 84).transformedBy (juce::AffineTransform::scale ((float) size.x / 470.0f)));
    }
}

TEST_F (ScalingTest, TheHostCanOnlyResizeWithinTheLimitsAndTheRatio)
{
    auto& window = openEditor();
    // The constrainer is what a host resizing the window is held to.
    auto* constrainer = window.getConstrainer();

    ASSERT_NE (constrainer, nullptr);
    EXPECT_TRUE (window.isResizable());
    EXPECT_EQ (constrainer->getMinimumWidth(), 470);
    EXPECT_EQ (constrainer->getMinimumHeight(), 550);
    EXPECT_EQ (constrainer->getMaximumWidth(), 940);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1100);
    // The ratio is width over height, so a width fixes the height.
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 470.0 / 550.0);
}

TEST_F (ScalingTest, ScalesOutsideTheLimitsAreLimited)
{
    auto& window = openEditor();
    // Too small or NaN give the smallest width and too large the largest; infinity also ends at
    // 470, not at the top.
    const std::pair<float, int> cases[] = { { 0.3f, 470 }, { 7.0f, 940 }, { std::numeric_limits<float>::quiet_NaN(), 470 }, { std::numeric_limits<float>::infinity(), 470 } };

    for (auto& [scale, width] : cases)
    {
        window.applyScale (scale);
        EXPECT_EQ (window.getWidth(), width) << scale;
        // Whatever is asked, the stored scale must stay finite.
        EXPECT_TRUE (std::isfinite (processor.guiScale.load()));
    }
}

TEST_F (ScalingTest, ValuePopUpsGrowWithTheWindow)
{
    auto& window = openEditor();
    auto& knob = child<norvtolm::KnobGroup> ("tolm_compThr").knob;
    auto& fader = child<norvtolm::TolmFader> ("tolm_fader");

    const struct
    {
        const char* name;
        juce::Slider& slider;
        juce::Point<float> grip;
    } sliders[] = {
        { "knob", knob, knob.getLocalBounds().getCentre().toFloat() },
        { "fader", fader, { (float) fader.getWidth() / 2.0f, fader.capCentreY (fader.getValue()) } },
    };

    for (const auto& s : sliders)
    {
        SCOPED_TRACE (s.name);

        // The pop-up's size in the window's pixels while the slider is held.
        const auto popUpSize = [&] (float scale)
        {
            window.applyScale (scale);
            SyntheticMouse mouse (s.slider);
            mouse.press (s.grip);
            auto* popUp = s.slider.getCurrentPopupDisplay();
            // getLocalArea maps the pop-up's bounds into the window's coordinates, so the scale
            // transform counts; with no pop-up the area is empty and the height check fails.
            const auto area = popUp != nullptr ? window.getLocalArea (popUp, popUp->getLocalBounds()) : juce::Rectangle<int>();
            mouse.release (s.grip);
            return juce::Point<int> (area.getWidth(), area.getHeight());
        };

        const auto atOne = popUpSize (1.0f);
        const auto atTwo = popUpSize (2.0f);

        EXPECT_GT (atOne.y, 20);
        // A one-pixel tolerance allows for rounding of the doubled size.
        EXPECT_NEAR (atTwo.x, 2 * atOne.x, 1);
        EXPECT_NEAR (atTwo.y, 2 * atOne.y, 1);
    }
}

// A host window that holds the editor and answers its size changes as a host
// does: it grants them, or puts its own size back.
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::Component& editor)
        : juce::DocumentWindow ("host", juce::Colours::black, 0, true)
    {
        setUsingNativeTitleBar (false);
        setTitleBarHeight (0);
        // Non-owned, so the fixture still deletes the editor; true makes the window follow the
        // editor's size.
        setContentNonOwned (&editor, true);
        setVisible (true);
    }

    // The editor is detached before the window goes.
    ~HostWindow() override { clearContentComponent(); }
};

// Puts a width back whenever the window's size changes, as a host that
// refuses sizes does.
class RefusingContent : public juce::ComponentListener
{
public:
    RefusingContent (juce::Component& c, int width) : content (c), forcedWidth (width) { content.addComponentListener (this); }
    ~RefusingContent() override { content.removeComponentListener (this); }

    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        // Moves are ignored; putting the width back causes another resize call, which then matches
        // forcedWidth and is only counted.
        if (! wasResized)
            return;

        ++resizes;

        if (content.getWidth() != forcedWidth)
            content.setSize (forcedWidth, forcedWidth * 550 / 470);
    }

    juce::Component& content;
    int forcedWidth;
    int resizes = 0;
};

TEST_F (ScalingTest, AResizeOffTheScaleIsAnsweredUntilTheHostRefusesFourTimes)
{
    auto& window = openEditor();
    HostWindow host (window);
    runMessageLoop (100);

    // Past the settling checks after attachment, only the resize rule guards the size.
    for (int tick = 0; tick < 72; ++tick)
        window.timerCallback();

    // A host that grants sizes: every resize away from the scale is undone,
    // however many there are.
    for (int drag = 0; drag < 6; ++drag)
    {
        // 600 plus drag makes each size new, so each is a real resize; none lies on a scale step,
        // so the editor puts back its width of 470.
        window.setSize (600 + drag, 702);
        EXPECT_TRUE (waitUntil ([&]
                                { return window.getWidth() == 470; }))
            << drag;

        // The refresh tick that finds the size on the scale.
        window.timerCallback();
    }

    // A host that puts its own size back after each change: four re-applies,
    // then the host's size stands and the children follow its width.
    {
        RefusingContent refusing (window, 600);
        window.setSize (600, 702);
        EXPECT_TRUE (waitUntil ([&]
                                { return refusing.resizes >= 1 + 2 * 4; }));
        // Extra loop time shows that no fifth re-apply comes later.
        runMessageLoop (300);

        EXPECT_EQ (window.getWidth(), 600);
        EXPECT_EQ (refusing.resizes, 1 + 2 * 4);
        // Once the host's width stands, the child's transform follows it, 600 / 470, rather than a
        // scale step.
        EXPECT_EQ (window.getChildComponent (0)->getTransform(), juce::AffineTransform::scale (600.0f / 470.0f));
    }
}

TEST_F (ScalingTest, ClosingTheWindowWithAReapplyQueuedChangesNothing)
{
    auto& window = openEditor();
    {
        HostWindow host (window);
        runMessageLoop (100);
        // This resize queues a re-apply that closing the host window and resetting the editor must
        // leave unrun.
        window.setSize (600, 702);
    }
    editor.reset();
    runMessageLoop (100);

    // guiScale stays at the opening 1, so the queued re-apply never ran.
    EXPECT_EQ (processor.guiScale.load(), 1.0f);
}
}
