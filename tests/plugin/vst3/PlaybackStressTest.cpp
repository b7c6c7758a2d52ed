#include "tests/plugin/vst3/ScreenWindow.h"
#include "tests/plugin/vst3/TrailedStates.h"
#include "tests/plugin/vst3/Vst3TestHost.h"

#include "editor/presets/PresetFiles.h"
#include "processor/ParameterIds.h"
#include "processor/TolmStripProcessor.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/StateXml.h"
#include "tests/support/TestSignals.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>

// A DAW playing a session with the plug-in, through the built VST3 module,
// while everything else a session does to it happens at once: the audio
// thread processes blocks of odd sizes, an automation thread moves parameters
// with gestures, and the message thread restores saved and hostile states,
// saves, makes new instances from the startup default and loads presets
// through the window's context menu, as the user does. Its work is to give a
// race detector (scripts/test.sh --thread) every chance to see two threads
// meet; what it checks itself is only that each step still does what it does
// in a quiet session. It plays for NORV_STRESS_SECONDS seconds, a minute
// unless given.

namespace
{
constexpr double rate = 48000.0;
// Sizes a DAW's audio thread may hand the plug-in from one block to the next.
constexpr int blockSizes[] = { 1, 7, 33, 127, 509 };
constexpr int maxBlockSize = 512;
constexpr int defaultPlayingSeconds = 60;

// Each round of the message thread restores so many hostile states and one
// saved state, and saves; it makes a new instance, and loads a preset in the
// window, every so many rounds: drawing the window under the race detector
// takes it far longer than a restore.
constexpr size_t hostileStatesPerRound = 4;
constexpr int roundsPerNewInstance = 4;
constexpr int roundsPerPresetLoad = 8;
// How long the pointer rests on a menu item before it clicks.
constexpr int restBeforeClickMilliseconds = 300;
// How long a step waits for the window, its menus or the message loop: under
// the race detector a pass of the loop that draws the window takes up to
// about 2 s, and a loaded machine may take many times longer.
constexpr int stepWaitMilliseconds = 60000;
// The saved states the session keeps to restore later.
constexpr size_t savedStatesKept = 8;

int playingSeconds()
{
    const auto given = juce::SystemStats::getEnvironmentVariable ("NORV_STRESS_SECONDS", {}).getIntValue();
    return given > 0 ? given : defaultPlayingSeconds;
}

// A thread of the DAW's that repeats a step until the session stops.
class RepeatingThread
{
public:
    explicit RepeatingThread (std::function<void()> stepToRepeat)
        : step (std::move (stepToRepeat)),
          thread ([this]
                  {
                      while (running)
                      {
                          step();
                          ++steps;
                      } })
    {
    }

    ~RepeatingThread() { stop(); }

    // Stops the thread after its current step; returns how many steps it took.
    int stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();

        return steps;
    }

private:
    std::function<void()> step;
    std::atomic<bool> running { true };
    std::atomic<int> steps { 0 };
    std::thread thread;
};

// A state the host restores, and LINE's plain value after the restore: none
// where the plug-in refuses the state and LINE stays as it was.
struct HostState
{
    juce::String what;
    juce::MemoryBlock state;
    std::optional<float> lineGain;
};

// Every state of the hostile-file and the trailer tables, as a host hands it over.
std::vector<HostState> hostileStates()
{
    std::vector<HostState> states;

    for (const auto& c : userFileCases)
    {
        if (c.content == nullptr)
            continue;

        const auto text = c.content();
        states.push_back ({ c.what, vst3host::hostStateWithComponent (stateBlobAround (text.getData(), text.getSize())),
                            c.isRead ? std::optional<float> (lineGainOfUserFile) : std::nullopt });
    }

    const auto text = wellFormedUserFile();

    for (const auto& c : trailedstates::casesAround (stateBlobAround (text.toRawUTF8(), text.getNumBytesAsUTF8())))
        states.push_back ({ c.what, vst3host::hostStateWithComponent (c.state),
                            c.pluginPart == trailedstates::PluginPart::nothing ? std::nullopt : std::optional<float> (lineGainOfUserFile) });

    return states;
}

class PlaybackStressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (screen.isOpen()) << "no X display";
        hosted = vst3host::createInstance (rate, maxBlockSize);
        ASSERT_NE (hosted, nullptr) << vst3host::loadFailure();
        hosted->prepareToPlay (rate, maxBlockSize);
        getStartupDefaultFile().getParentDirectory().createDirectory();
        presetFile.getParentDirectory().createDirectory();
    }

    void TearDown() override
    {
        window.close();
        hosted.reset();
        getStartupDefaultFile().getParentDirectory().deleteRecursively();
    }

    juce::AudioProcessorParameter& hostedParameter (juce::AudioPluginInstance& instance, const char* id) const
    {
        return *instance.getParameters()[reference.apvts.getParameter (id)->getParameterIndex()];
    }

    float lineGainOf (juce::AudioPluginInstance& instance) const
    {
        const auto* lineGain = reference.apvts.getParameter (ParameterIds::lineGain);
        return lineGain->convertFrom0to1 (hostedParameter (instance, ParameterIds::lineGain).getValue());
    }

    // The DAW's audio thread: block after block of sines through the main bus.
    std::function<void()> audioStep()
    {
        const auto channels = std::max (hosted->getTotalNumInputChannels(), hosted->getTotalNumOutputChannels());

        return [&plugin = *hosted, buffer = juce::AudioBuffer<float> (channels, maxBlockSize), midi = juce::MidiBuffer(), next = size_t { 0 }, sample = 0]() mutable
        {
            const auto size = blockSizes[next];
            next = (next + 1) % std::size (blockSizes);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), size);

            for (int channel = 0; channel < block.getNumChannels(); ++channel)
                fillSine (block, channel, 0.5f, 0.01f + 0.003f * (float) channel, sample);

            plugin.processBlock (block, midi);
            sample += size;
        };
    }

    // The DAW's automation: one parameter after another moved through a
    // gesture of a few values. Every parameter but LINE, which the message
    // thread checks, and the read-only meters.
    std::function<void()> automationStep()
    {
        std::vector<juce::AudioProcessorParameter*> moved;

        for (auto* parameter : hosted->getParameters())
            if (parameter->isAutomatable() && parameter != &hostedParameter (*hosted, ParameterIds::lineGain))
                moved.push_back (parameter);

        return [moved, random = juce::Random (30)]() mutable
        {
            auto& parameter = *moved[(size_t) random.nextInt ((int) moved.size())];
            parameter.beginChangeGesture();

            for (int i = 0; i < 3; ++i)
                parameter.setValueNotifyingHost (random.nextFloat());

            parameter.endChangeGesture();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        };
    }

    void restore (const HostState& s)
    {
        SCOPED_TRACE ("restoring " + s.what);
        const auto before = lineGainOf (*hosted);
        hosted->setStateInformation (s.state.getData(), (int) s.state.getSize());
        EXPECT_NEAR (lineGainOf (*hosted), s.lineGain.value_or (before), 1e-4f);
        ++restores;
    }

    void saveForLater()
    {
        HostState saved { "a state saved during playback", {}, lineGainOf (*hosted) };
        hosted->getStateInformation (saved.state);
        savedStates[saves++ % savedStatesKept] = std::move (saved);
    }

    // A new instance, made while the session plays, from a row of the
    // hostile-file table as the startup default.
    void makeInstanceFrom (const UserFileCase& c)
    {
        SCOPED_TRACE (juce::String ("a new instance from ") + c.what);
        const auto file = getStartupDefaultFile();
        file.deleteRecursively();
        ASSERT_TRUE (put (c, file));

        auto fresh = vst3host::createInstance (rate, maxBlockSize);
        ASSERT_NE (fresh, nullptr);
        EXPECT_NEAR (lineGainOf (*fresh), c.isRead ? lineGainOfUserFile : 0.0f, 1e-4f);
        fresh->prepareToPlay (rate, maxBlockSize);
        fresh->releaseResources();
        ++instances;
    }

    // Chooses the user's preset in the window's context menu, as a user does.
    // The menus open at the same places each time, holding the same items:
    // their places are found on the screen the first time, which takes a
    // walk of the pointer over each menu, and kept.
    void choosePresetInTheMenu()
    {
        const auto menu = window.openContextMenu();
        ASSERT_NE (menu, 0u);
        const auto menuArea = screen.bounds (menu);

        if (! presetsItem.has_value())
        {
            const auto items = screen.menuItems (menu); // Presets, Size, Force Mono, Meter, Manual...
            ASSERT_FALSE (items.empty());
            presetsItem = items.front() - menuArea.getPosition();
        }

        const auto presetMenu = window.openSubMenu (*presetsItem + menuArea.getPosition());
        ASSERT_NE (presetMenu, 0u);
        const auto presetMenuArea = screen.bounds (presetMenu);

        if (! userPresetItem.has_value())
        {
            const auto items = screen.menuItems (presetMenu);
            ASSERT_FALSE (items.empty());
            userPresetItem = items.back() - presetMenuArea.getPosition(); // after the factory presets
        }

        // JUCE's menus take no click in their first quarter of a second; a
        // hand rests on the item a moment before it clicks.
        const auto item = (*userPresetItem + presetMenuArea.getPosition()).getCentre();
        screen.moveTo (item);
        runMessageLoop (restBeforeClickMilliseconds);
        screen.click (item);
        EXPECT_TRUE (waitUntil ([&]
                                { return screen.bounds (menu).isEmpty(); },
                                stepWaitMilliseconds));
    }

    // A row of the hostile-file table as the user's preset, loaded through
    // the window's menu into the playing instance, whose LINE is at its
    // default first.
    void loadPresetFrom (const UserFileCase& c)
    {
        SCOPED_TRACE (juce::String ("a preset from ") + c.what);
        restore (defaults);
        ASSERT_TRUE (put (c, presetFile));
        choosePresetInTheMenu();

        if (c.isRead)
        {
            EXPECT_TRUE (waitUntil ([&]
                                    { return std::abs (lineGainOf (*hosted) - lineGainOfUserFile) < 1e-4f; },
                                    stepWaitMilliseconds));
        }

        EXPECT_TRUE (runPostedCalls (stepWaitMilliseconds));
        EXPECT_NEAR (lineGainOf (*hosted), c.isRead ? lineGainOfUserFile : 0.0f, 1e-4f);
        ++presetLoads;
    }

    XScreen screen;
    TolmStripProcessor reference;
    std::unique_ptr<juce::AudioPluginInstance> hosted;
    // Goes before the instance whose view it shows.
    ScreenWindow window { screen, stepWaitMilliseconds };

    std::optional<juce::Rectangle<int>> presetsItem, userPresetItem;
    const juce::File presetFile = getStartupDefaultFile().getSiblingFile ("Presets").getChildFile (juce::String ("stress") + norvtolm::presetExtension);

    HostState defaults;
    std::vector<HostState> savedStates = std::vector<HostState> (savedStatesKept);
    int restores = 0, saves = 0, instances = 0, presetLoads = 0;
};
} // namespace

TEST_F (PlaybackStressTest, StatesPresetsAndNewInstancesWhilePlayingAndAutomating)
{
    defaults = { "the state of a fresh instance", {}, lineGainOf (*hosted) };
    hosted->getStateInformation (defaults.state);

    const auto hostile = hostileStates();
    std::vector<const UserFileCase*> presetRows;

    for (const auto& c : userFileCases)
        if (c.content != nullptr) // a folder would not be in the menu
            presetRows.push_back (&c);

    // The window stays open all through, as a user leaves it. The first
    // preset is loaded before the session plays, while the window is still:
    // that is when the menus' items are found.
    ASSERT_TRUE (window.open (*hosted)) << "the window is " << window.size().toString();
    loadPresetFrom (*presetRows.front());
    ASSERT_TRUE (userPresetItem.has_value());

    RepeatingThread audio (audioStep());
    RepeatingThread automation (automationStep());

    const auto end = juce::Time::getMillisecondCounterHiRes() + 1000.0 * playingSeconds();
    int round = 0;

    for (; juce::Time::getMillisecondCounterHiRes() < end && ! HasFatalFailure(); ++round)
    {
        const Watchdog watchdog ("a round of the session");
        const auto index = (size_t) round;

        for (size_t i = 0; i < hostileStatesPerRound; ++i)
            restore (hostile[(index * hostileStatesPerRound + i) % hostile.size()]);

        saveForLater();
        restore (savedStates[index % std::min ((size_t) saves, savedStatesKept)]);

        if (round % roundsPerNewInstance == 0)
            makeInstanceFrom (userFileCases[(index / roundsPerNewInstance) % std::size (userFileCases)]);

        if (round % roundsPerPresetLoad == 0)
            loadPresetFrom (*presetRows[(index / roundsPerPresetLoad + 1) % presetRows.size()]);

        // The host's message loop runs between one call and the next.
        EXPECT_TRUE (runPostedCalls (stepWaitMilliseconds));
    }

    const auto blocks = audio.stop();
    const auto gestures = automation.stop();
    std::cout << round << " rounds: " << blocks << " blocks, " << gestures << " gestures, " << restores << " restores, "
              << saves << " saves, " << presetLoads << " presets loaded, " << instances << " new instances" << std::endl;

    EXPECT_GT (blocks, 0);
    EXPECT_GT (gestures, 0);
}
