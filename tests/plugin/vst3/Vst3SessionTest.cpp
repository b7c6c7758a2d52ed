#include "tests/plugin/vst3/Vst3TestHost.h"

#include "processor/ParameterIds.h"
#include "processor/TolmStripProcessor.h"
#include "tests/plugin/vst3/TrailedStates.h"
#include "tests/support/BusLayouts.h"
#include "tests/support/ChosenWindowSize.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ParameterMoves.h"
#include "tests/support/StateXml.h"
#include "tests/support/TestSignals.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

// A DAW session with the plug-in: preparation, audio on every bus layout,
// meters, and state, seen through the VST3 layer and compared with the
// processor class in this process.

namespace
{
using Set = juce::AudioChannelSet;
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

class Vst3SessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hosted = vst3host::createInstance (rate, blockSize);
        ASSERT_NE (hosted, nullptr) << vst3host::loadFailure();
    }

    // Moves a parameter, by ID and plain value, in both the hosted plug-in and the reference.
    void set (const char* id, float plainValue)
    {
        auto* p = reference.apvts.getParameter (id);
        const auto normalised = p->convertTo0to1 (plainValue);
        p->setValueNotifyingHost (normalised);
        hosted->getParameters()[p->getParameterIndex()]->setValueNotifyingHost (normalised);
    }

    juce::AudioProcessorParameter& hostedParameter (const char* id)
    {
        return *hosted->getParameters()[reference.apvts.getParameter (id)->getParameterIndex()];
    }

    // LINE's plain value in an instance of the module, as the hostile files set it.
    float lineGainOf (juce::AudioPluginInstance& instance) const
    {
        const auto* lineGain = reference.apvts.getParameter (ParameterIds::lineGain);
        return lineGain->convertFrom0to1 (instance.getParameters()[lineGain->getParameterIndex()]->getValue());
    }

    void resetHostedLineGain()
    {
        hostedParameter (ParameterIds::lineGain).setValueNotifyingHost (hostedParameter (ParameterIds::lineGain).getDefaultValue());
    }

    void prepareBoth (const juce::AudioProcessor::BusesLayout& layout)
    {
        ASSERT_TRUE (hosted->setBusesLayout (layout));
        ASSERT_TRUE (reference.setBusesLayout (layout));
        hosted->prepareToPlay (rate, blockSize);
        reference.prepareToPlay (rate, blockSize);
    }

    // Runs the same blocks through both; returns the RMS of the hosted first channel's last block.
    float runBoth (int numChannels, int numBlocks, float amplitude, float keyAmplitude = 0.0f)
    {
        juce::AudioBuffer<float> a (numChannels, blockSize), b (numChannels, blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < numBlocks; ++block)
        {
            for (int channel = 0; channel < numChannels; ++channel)
            {
                const auto isKey = channel == hosted->getMainBusNumInputChannels();
                fillSine (a, channel, isKey ? keyAmplitude : amplitude, isKey ? 0.004f : 0.01f + 0.003f * (float) channel, block * blockSize);
            }

            b.makeCopyOf (a);
            hosted->processBlock (a, midi);
            reference.processBlock (b, midi);

            const auto mainChannels = hosted->getMainBusNumOutputChannels();
            for (int channel = 0; channel < mainChannels; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (a.getSample (channel, i) != b.getSample (channel, i))
                    {
                        ADD_FAILURE() << "block " << block << " channel " << channel << " sample " << i;
                        return 0.0f;
                    }
        }

        return a.getRMSLevel (0, 0, blockSize);
    }

    TolmStripProcessor reference;
    std::unique_ptr<juce::AudioPluginInstance> hosted;
};
} // namespace

TEST_F (Vst3SessionTest, HostSeesTheLatencyAfterPreparation)
{
    EXPECT_EQ (hosted->getLatencySamples(), 0);
    hosted->prepareToPlay (rate, blockSize);
    vst3host::pumpMessages();
    EXPECT_EQ (hosted->getLatencySamples(), 45);
}

TEST_F (Vst3SessionTest, MonoInMonoOutMatchesTheProcessor)
{
    prepareBoth (busesLayout (Set::mono(), Set::mono(), Set::disabled()));
    set (ParameterIds::compOn, 1.0f);
    set (ParameterIds::compThr, -4.0f);
    EXPECT_GT (runBoth (1, 12, 0.7f), 0.01f);
}

TEST_F (Vst3SessionTest, HostEnabledSidechainKeysTheGate)
{
    prepareBoth (busesLayout (Set::stereo(), Set::stereo(), Set::mono()));
    set (ParameterIds::gateMode, choiceValue (GateMode::gate));
    set (ParameterIds::gateRange, 50.0f);

    const auto quietAlone = runBoth (3, 40, 0.01f);
    set (ParameterIds::gateKey, 1.0f);
    const auto quietKeyed = runBoth (3, 40, 0.01f, 0.9f);

    EXPECT_GT (quietKeyed, quietAlone * 10.0f);
}

TEST_F (Vst3SessionTest, MeterParametersMoveAfterAudioAndReadAsDecibels)
{
    prepareBoth (busesLayout (Set::stereo(), Set::stereo(), Set::disabled()));
    runBoth (2, 8, 0.5f);

    // One more block of the same signal, read as the DAW reads it.
    juce::AudioBuffer<float> block (2, blockSize), same (2, blockSize);
    fillSine (block, 0, 0.5f, 0.01f, 8 * blockSize);
    fillSine (block, 1, 0.5f, 0.013f, 8 * blockSize);
    same.makeCopyOf (block);
    juce::MidiBuffer midi;
    reference.processBlock (same, midi);
    const auto meters = vst3host::processReadingOutputParameters (*hosted, block);

    for (const auto* id : { ParameterIds::grComp, ParameterIds::grGate, ParameterIds::mInPeak, ParameterIds::mInRms, ParameterIds::mOutPeak, ParameterIds::mOutRms })
    {
        const auto* expected = reference.apvts.getParameter (id);
        const auto index = expected->getParameterIndex();
        ASSERT_EQ (meters.count (index), 1u) << id;

        const auto value = (float) meters.at (index);
        EXPECT_NEAR (value, expected->getValue(), 1e-6f) << id;
        EXPECT_EQ (hosted->getParameters()[index]->getText (value, 128), expected->getCurrentValueAsText()) << id;
    }

    const auto inPeak = hostedParameter (ParameterIds::mInPeak).getParameterIndex();
    EXPECT_GT (meters.at (inPeak), 0.8);
    EXPECT_EQ (hostedParameter (ParameterIds::mInPeak).getText ((float) meters.at (inPeak), 128), "-6.0 dB");
}

TEST_F (Vst3SessionTest, StateSavedThroughTheHostRestoresEveryParameterAndTheScale)
{
    // A session whose user chose a larger window and moved every control.
    moveEveryControl (reference);
    chooseWindowSize (reference, 1.5f);

    juce::MemoryBlock saved;
    reference.getStateInformation (saved);
    const auto savedForHost = vst3host::hostStateWithComponent (saved);
    hosted->setStateInformation (savedForHost.getData(), (int) savedForHost.getSize());

    juce::MemoryBlock hostState;
    hosted->getStateInformation (hostState);

    auto fresh = vst3host::createInstance (rate, blockSize);
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (hostState.getData(), (int) hostState.getSize());

    for (int i = 0; i < reference.getParameters().size(); ++i)
    {
        if (! reference.getParameters()[i]->isAutomatable())
            continue;

        EXPECT_NEAR (hosted->getParameters()[i]->getValue(), reference.getParameters()[i]->getValue(), 1e-6f) << i;
        EXPECT_NEAR (fresh->getParameters()[i]->getValue(), reference.getParameters()[i]->getValue(), 1e-6f) << i;
    }

    // The restored instance saves the scale the session chose.
    juce::MemoryBlock freshState;
    fresh->getStateInformation (freshState);
    const auto component = vst3host::componentState (freshState);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMS");
    EXPECT_TRUE (xml->getBoolAttribute ("guiScaleUserSet"));
    EXPECT_EQ (xml->getDoubleAttribute ("guiScale"), 1.5);

    TolmStripProcessor restoredInProcess;
    restoredInProcess.setStateInformation (component.getData(), (int) component.getSize());
    EXPECT_TRUE (restoredInProcess.guiScaleUserSet.load());
    EXPECT_EQ (restoredInProcess.savedGuiScale.load(), 1.5f);
}

TEST_F (Vst3SessionTest, ANewInstanceStartsFromTheStartupDefault)
{
    const auto file = getStartupDefaultFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<PARAMS>" + paramElement (ParameterIds::compOn, "value=\"1\"")
                                       + paramElement (ParameterIds::fader, "value=\"-10\"") + "</PARAMS>"));

    auto fresh = vst3host::createInstance (rate, blockSize);
    file.deleteFile();
    ASSERT_NE (fresh, nullptr);

    const auto* compOn = fresh->getParameters()[reference.apvts.getParameter (ParameterIds::compOn)->getParameterIndex()];
    const auto* fader = fresh->getParameters()[reference.apvts.getParameter (ParameterIds::fader)->getParameterIndex()];
    EXPECT_EQ (compOn->getValue(), 1.0f);
    EXPECT_EQ (fader->getCurrentValueAsText(), "-10.00");
}

// Every file of the hostile-file table as a session's state and as the
// startup default, through the module: the restore and the creation of an
// instance end, with LINE from the rows marked as read alone.
TEST_F (Vst3SessionTest, EveryHostileStateAndStartupDefaultLoadsOrLeavesTheDefaults)
{
    const auto file = getStartupDefaultFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    for (const auto& c : userFileCases)
    {
        SCOPED_TRACE (c.what);
        const Watchdog watchdog (c.what, readingLimit);
        const auto expected = c.isRead ? lineGainOfUserFile : 0.0f;

        file.deleteRecursively();
        ASSERT_TRUE (put (c, file));
        auto fresh = vst3host::createInstance (rate, blockSize);
        ASSERT_NE (fresh, nullptr);
        EXPECT_NEAR (lineGainOf (*fresh), expected, 1e-4f) << "as the startup default";

        if (c.content == nullptr)
            continue;

        const auto text = c.content();
        const auto state = vst3host::hostStateWithComponent (stateBlobAround (text.getData(), text.getSize()));
        hosted->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_NEAR (lineGainOf (*hosted), expected, 1e-4f) << "as a session's state";
        resetHostedLineGain();
    }

    file.deleteRecursively();
}

// JUCE's VST3 layer ends the state it saves with a trailer of its own: a
// private section (a value tree with the bypass of the parameter it adds),
// then the section's size and its name. Every state of the trailer table
// through the module: the host stays up, the plug-in reads its own state where
// the trailer leaves it, and only a section of exactly JUCE's form sets the
// bypass, from either position.
TEST_F (Vst3SessionTest, EveryTrailedStateRestoresThePluginsOwnStateAndOnlyJucesSectionSetsBypass)
{
    const auto text = wellFormedUserFile();
    const auto blob = stateBlobAround (text.toRawUTF8(), text.getNumBytesAsUTF8());
    auto& bypass = *hosted->getBypassParameter();

    for (const auto& c : trailedstates::casesAround (blob))
    {
        for (const auto bypassBefore : { false, true })
        {
            SCOPED_TRACE (juce::String (c.what) + (bypassBefore ? ", bypass on before" : ", bypass off before"));
            const Watchdog watchdog (c.what, readingLimit);
            bypass.setValueNotifyingHost (bypassBefore ? 1.0f : 0.0f);

            const auto hostState = vst3host::hostStateWithComponent (c.state);
            hosted->setStateInformation (hostState.getData(), (int) hostState.getSize());

            EXPECT_NEAR (lineGainOf (*hosted), c.pluginPart == trailedstates::PluginPart::nothing ? 0.0f : lineGainOfUserFile, 1e-4f);
            EXPECT_EQ (bypass.getValue() >= 0.5f, c.bypass.value_or (bypassBefore));
            resetHostedLineGain();
        }
    }
}

// The bypass the layer adds comes back from the section it saves, through
// JUCE's own writer and the copy's reader: on into a fresh instance, and off
// again into the first.
TEST_F (Vst3SessionTest, BypassComesBackFromTheSessionsState)
{
    auto fresh = vst3host::createInstance (rate, blockSize);
    ASSERT_NE (fresh, nullptr);

    const auto restore = [] (juce::AudioPluginInstance& from, juce::AudioPluginInstance& into, bool bypassed)
    {
        from.getBypassParameter()->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
        into.getBypassParameter()->setValueNotifyingHost (bypassed ? 0.0f : 1.0f);

        juce::MemoryBlock saved;
        from.getStateInformation (saved);
        into.setStateInformation (saved.getData(), (int) saved.getSize());
        return into.getBypassParameter()->getValue();
    };

    EXPECT_EQ (restore (*hosted, *fresh, true), 1.0f);
    EXPECT_EQ (restore (*fresh, *hosted, false), 0.0f);
}
