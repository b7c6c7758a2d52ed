#include "tests/plugin/vst3/ScreenWindow.h"
#include "tests/plugin/vst3/Vst3TestHost.h"
#include "tests/plugin/vst3/WindowPlaces.h"
#include "tests/plugin/vst3/XScreen.h"

#include "processor/ParameterIds.h"
#include "processor/TolmStripProcessor.h"
#include "tests/support/GestureRecorder.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

// The plug-in's window in the test host on an X server, used as a user uses
// it: real pointer and key events aimed at the places of its controls, menus
// and dialogs found on the screen, and its pixels read back. The host sees
// only what a DAW sees: parameters, gestures, state and window sizes.

namespace
{
using namespace windowPlaces;

const juce::Point<float> thresholdKnob { 104.0f, 274.0f }; // the compressor's threshold, 42 x 42
constexpr float knobSize = 42.0f;
// A column through the fader's cap over the fader's whole height, left of the
// cap's centre line and clear of the scale's numbers.
const juce::Rectangle<float> faderColumn { 386.0f, 122.0f, 1.0f, 363.0f };

// The per-user folder of the maker, under the test program's own HOME.
juce::File makerFolderUnderHome()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Norv Audio");
}

class EditorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (screen.isOpen()) << "no X display";
        makerFolderUnderHome().deleteRecursively();
        instance = vst3host::createInstance();
        ASSERT_NE (instance, nullptr);
    }

    void TearDown() override
    {
        window.close();
        secondInstance.reset();
        instance.reset();
        makerFolderUnderHome().deleteRecursively();
    }

    void openWindow (juce::AudioPluginInstance& plugin, float scale = 1.0f)
    {
        EXPECT_TRUE (window.open (plugin, scale)) << "the window is " << window.size().toString();
    }

    // A hosted parameter, found by its ID at the index the plug-in gives it.
    juce::AudioProcessorParameter& parameter (juce::AudioPluginInstance& plugin, const char* id)
    {
        return *plugin.getParameters()[reference.apvts.getParameter (id)->getParameterIndex()];
    }

    // Where the fader's cap is drawn: the mean screen row of the cap's cream
    // body in a column through it (its grip lines and the dark slot around it
    // do not count), or nothing when no cap shows there.
    std::optional<float> capRowOnScreen()
    {
        const auto column = window.onScreen (faderColumn);
        const auto picture = screen.steadyCapture (column);
        float rows = 0.0f;
        int count = 0;

        for (int y = 0; y < picture.getHeight(); ++y)
        {
            const auto pixel = picture.getPixelAt (0, y);

            if (pixel.getRed() > 120 && pixel.getRed() > pixel.getBlue() + 20)
            {
                rows += (float) y;
                ++count;
            }
        }

        if (count == 0)
            return std::nullopt;

        return (float) column.getY() + rows / (float) count;
    }

    // Chooses one of the five sizes, 100 % to 200 %, in the context menu.
    void chooseSize (size_t index)
    {
        const auto menu = window.openContextMenu();
        ASSERT_NE (menu, 0u);
        const auto items = screen.menuItems (menu); // Presets, Size, Force Mono, Meter, Manual...
        ASSERT_EQ (items.size(), 5u);

        const auto sizeMenu = window.openSubMenu (items[1]);
        ASSERT_NE (sizeMenu, 0u);
        const auto sizes = screen.menuItems (sizeMenu);
        ASSERT_EQ (sizes.size(), 5u);
        screen.click (sizes[index].getCentre());
    }

    XScreen screen;
    TolmStripProcessor reference;
    std::unique_ptr<juce::AudioPluginInstance> instance, secondInstance;
    // Goes before the instances whose view it shows.
    ScreenWindow window { screen };
};
} // namespace

TEST_F (EditorWindowTest, KnobDragReachesTheHostAsOneGestureOnItsParameter)
{
    openWindow (*instance);
    std::vector<std::unique_ptr<GestureRecorder>> recorders;

    for (auto* p : instance->getParameters())
        recorders.push_back (std::make_unique<GestureRecorder> (*p));

    auto& threshold = parameter (*instance, ParameterIds::compThr);
    const auto before = threshold.getValue();

    // The counter-clockwise knob: an upward drag lowers its value.
    const auto knob = window.onScreen (thresholdKnob);
    screen.drag (knob, knob - juce::Point<int> (0, 40));
    ASSERT_TRUE (waitUntil ([&]
                            { return recorders[(size_t) threshold.getParameterIndex()]->events.contains ("end"); }));

    const auto& events = recorders[(size_t) threshold.getParameterIndex()]->events;
    ASSERT_GE (events.size(), 3);
    EXPECT_EQ (events[0], "begin");
    EXPECT_EQ (events[events.size() - 1], "end");

    for (int i = 1; i < events.size() - 1; ++i)
        EXPECT_TRUE (events[i].startsWith ("value ")) << events.joinIntoString (",");

    EXPECT_LT (threshold.getValue(), before);

    for (auto& recorder : recorders)
    {
        if (&recorder->parameter != &threshold)
        {
            EXPECT_TRUE (recorder->events.isEmpty()) << recorder->parameter.getName (64) << ": " << recorder->events.joinIntoString (",");
        }
    }
}

TEST_F (EditorWindowTest, TheFadersCapStaysUnderThePointerAtEveryScale)
{
    openWindow (*instance);

    // Down at 200 %, then up at 100 %, by the same number of screen pixels.
    // 100 % comes last: a chosen size is the default size for every window
    // the plug-in opens later in this process.
    const struct
    {
        size_t sizeItem;
        juce::Point<int> size;
        int pixels;
    } moves[] = { { 4, { 940, 1100 }, 100 }, { 0, { 470, 550 }, -100 } };

    for (const auto& move : moves)
    {
        chooseSize (move.sizeItem);
        ASSERT_TRUE (waitUntil ([&]
                                { return window.size() == move.size; }))
            << "the window is " << window.size().toString();

        SCOPED_TRACE ("window " + move.size.toString());
        // A window just resized may not have drawn itself yet.
        screen.moveTo (window.onScreen (emptyPanel));
        std::optional<float> before;
        ASSERT_TRUE (waitUntil ([&]
                                { return (before = capRowOnScreen()).has_value(); }));

        const juce::Point<int> grip { window.onScreen (faderColumn.getTopLeft()).x, juce::roundToInt (*before) };
        screen.drag (grip, grip.translated (0, move.pixels));
        screen.moveTo (window.onScreen (emptyPanel));

        const auto after = capRowOnScreen();
        ASSERT_TRUE (after.has_value());
        EXPECT_NEAR (*after - *before, (float) move.pixels, 1.0f);
    }
}

TEST_F (EditorWindowTest, ToggleClickReachesTheHostAsAGestureWithTheNewValue)
{
    openWindow (*instance);
    GestureRecorder compressor (parameter (*instance, ParameterIds::compOn));

    screen.click (window.onScreen (compressorButton));

    ASSERT_TRUE (waitUntil ([&]
                            { return compressor.events.contains ("end"); }));
    EXPECT_EQ (compressor.events.joinIntoString (","), "begin,value 1.00,end");
}

TEST_F (EditorWindowTest, HostAutomationTurnsTheKnobOnTheScreen)
{
    openWindow (*instance);
    const auto knobArea = window.onScreen (juce::Rectangle<float> (knobSize, knobSize).withCentre (thresholdKnob));

    // The pointer away from the window, so that no value pop-up shows over the knob.
    screen.moveTo (window.onScreen (juce::Point<float> ((float) designWidth + 20.0f, 0.0f)));
    const auto before = screen.steadyCapture (knobArea);

    parameter (*instance, ParameterIds::compThr).setValue (0.0f);

    const auto changedPixels = [&]
    {
        const auto now = screen.capture (knobArea);
        int changed = 0;

        for (int y = 0; y < now.getHeight(); ++y)
            for (int x = 0; x < now.getWidth(); ++x)
                changed += now.getPixelAt (x, y) != before.getPixelAt (x, y) ? 1 : 0;

        return changed;
    };

    // The pointer mark moves from one end of the scale to the other.
    EXPECT_TRUE (waitUntil ([&]
                            { return changedPixels() > 40; }))
        << changedPixels() << " pixels changed";
}

TEST_F (EditorWindowTest, ChosenSizeResizesTheHostWindowAndTheSessionReopensAtIt)
{
    openWindow (*instance);

    chooseSize (4);

    EXPECT_TRUE (waitUntil ([&]
                            { return window.size() == juce::Point<int> (940, 1100); }))
        << "the window is " << window.size().toString();

    juce::MemoryBlock session;
    instance->getStateInformation (session);

    // Back to 100 %, which is the default size from now on: only the session
    // can tell the new instance to open at 200 %.
    chooseSize (0);
    EXPECT_TRUE (waitUntil ([&]
                            { return window.size() == juce::Point<int> (470, 550); }))
        << "the window is " << window.size().toString();
    window.close();

    secondInstance = vst3host::createInstance();
    ASSERT_NE (secondInstance, nullptr);
    secondInstance->setStateInformation (session.getData(), (int) session.getSize());
    openWindow (*secondInstance, 2.0f);

    // It keeps that size once the window has taken its place in the host.
    EXPECT_FALSE (waitUntil ([&]
                             { return window.size() != juce::Point<int> (940, 1100); },
                             500))
        << "the window is " << window.size().toString();
}

TEST_F (EditorWindowTest, PresetSavedThroughTheDialogAppearsInTheMenuOfASecondInstance)
{
    auto& threshold = parameter (*instance, ParameterIds::compThr);
    threshold.setValue (0.25f);
    openWindow (*instance);

    auto menu = window.openContextMenu();
    ASSERT_NE (menu, 0u);
    auto presetMenu = window.openSubMenu (screen.menuItems (menu).front());
    ASSERT_NE (presetMenu, 0u);
    const auto presetItems = screen.menuItems (presetMenu);
    ASSERT_FALSE (presetItems.empty());

    const auto before = screen.shownWindows();
    screen.click (presetItems.front().getCentre()); // "Save Preset..."
    const auto dialog = screen.newWindow (before);
    ASSERT_NE (dialog, 0u);

    // Without a window manager a new window gets the keyboard when the user
    // clicks on it. The name field takes the keys, its default text selected.
    const auto dialogArea = screen.bounds (dialog);
    screen.click ({ dialogArea.getCentreX(), dialogArea.getY() + 8 });
    screen.type ("window test");
    screen.pressKey ("Return");

    const auto file = makerFolderUnderHome().getChildFile ("Tolm Channel/Presets/window test.tolmpreset");
    ASSERT_TRUE (waitUntil ([&]
                            { return file.existsAsFile(); }));
    window.close();

    secondInstance = vst3host::createInstance();
    ASSERT_NE (secondInstance, nullptr);
    auto& secondThreshold = parameter (*secondInstance, ParameterIds::compThr);
    ASSERT_NE (secondThreshold.getValue(), 0.25f);
    openWindow (*secondInstance);

    menu = window.openContextMenu();
    ASSERT_NE (menu, 0u);
    presetMenu = window.openSubMenu (screen.menuItems (menu).front());
    ASSERT_NE (presetMenu, 0u);
    const auto secondPresetItems = screen.menuItems (presetMenu);
    ASSERT_EQ (secondPresetItems.size(), presetItems.size() + 1);
    screen.click (secondPresetItems.back().getCentre()); // the user's preset, after the factory ones

    EXPECT_TRUE (waitUntil ([&]
                            { return std::abs (secondThreshold.getValue() - 0.25f) < 1.0e-4f; }))
        << secondThreshold.getValue();
}

TEST_F (EditorWindowTest, WindowOpensAndClosesTenTimesWhileAudioRuns)
{
    constexpr int blockSize = 256;
    instance->prepareToPlay (48000.0, blockSize);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
                       {
                           juce::AudioBuffer<float> buffer (2, blockSize);
                           juce::MidiBuffer midi;

                           while (running)
                           {
                               for (int channel = 0; channel < 2; ++channel)
                                   fillSine (buffer, channel, 0.5f, 0.01f, blocks * blockSize);

                               instance->processBlock (buffer, midi);
                               ++blocks;
                               std::this_thread::sleep_for (std::chrono::milliseconds (1));
                           } });

    for (int opening = 0; opening < 10; ++opening)
    {
        openWindow (*instance);
        // A few refresh ticks with meters moving, then the user closes the window.
        runMessageLoop (150);
        window.close();
        runMessageLoop (20);
    }

    running = false;
    audio.join();
    instance->releaseResources();
    EXPECT_GT (blocks.load(), 10);
}
