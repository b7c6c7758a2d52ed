/*
 * Loads the built VST3 module through the host helpers and checks it. First it checks what the
 * scanner and the factory report about the module. Then it checks that an instance's parameters,
 * their texts, its accepted bus layouts and its processed audio match a TolmStripProcessor built
 * in this process. Before each fixture test, SetUp loads a new instance and stops the test with
 * the load failure's reason if loading fails. The two Vst3ModuleTest tests need no instance.
 */
#include "tests/plugin/vst3/Vst3TestHost.h"

#include "processor/TolmStripProcessor.h"
#include "tests/support/BusLayouts.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

class Vst3HostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instance = vst3host::createInstance();
        // A fatal failure here makes gtest skip the test body, so the bodies never see a null
        // instance.
        ASSERT_NE (instance, nullptr) << "could not load " << vst3host::bundle().getFullPathName() << ": " << vst3host::loadFailure();
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace

TEST (Vst3ModuleTest, ScannerSeesTheProductVendorVersionAndCategory)
{
    const auto found = vst3host::scan();
    // Exactly one description must come back, so getFirst is the only one.
    ASSERT_EQ (found.size(), 1);

    const auto& description = *found.getFirst();
    EXPECT_EQ (description.name, "Norv Audio Sarnel Channel");
    EXPECT_EQ (description.manufacturerName, "Norv Audio");
    EXPECT_EQ (description.version, "1.2.4");
    EXPECT_EQ (description.category, "Fx|Dynamics|EQ");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST (Vst3ModuleTest, FactoryDescribesAComponentAndAController)
{
    const auto factory = vst3host::readFactory();
    ASSERT_TRUE (factory.hasEntryPoints);
    EXPECT_EQ (factory.vendor, "Norv Audio");
    // There are exactly two classes in this order, component then controller, and the loop checks
    // that both carry the same identity.
    ASSERT_EQ (factory.classes.size(), 2u);

    EXPECT_EQ (factory.classes[0].category, "Audio Module Class");
    EXPECT_EQ (factory.classes[1].category, "Component Controller Class");

    for (const auto& c : factory.classes)
    {
        EXPECT_EQ (c.name, "Norv Audio Sarnel Channel");
        EXPECT_EQ (c.subCategories, "Fx|Dynamics|EQ");
        EXPECT_EQ (c.version, "1.2.4");
        EXPECT_EQ (c.sdkVersion, "VST 3.7.2"); // the SDK this module is built with
    }
}

TEST_F (Vst3HostTest, HostSeesTheParametersOfTheProcessorPlusBypass)
{
    TolmStripProcessor reference;
    const auto& declared = reference.getParameters();
    const auto& seen = instance->getParameters();

    ASSERT_EQ (declared.size(), 53);
    // The host sees the 53 declared parameters in the same order plus one more, which the end of
    // the test takes as the bypass. This lets index i pair hosted and reference parameters.
    ASSERT_EQ (seen.size(), declared.size() + 1);

    int automatable = 0;

    for (int i = 0; i < declared.size(); ++i)
    {
        const auto* expected = declared[i];
        const auto* actual = seen[i];
        // Each failure in this iteration is labelled with the parameter's name.
        SCOPED_TRACE (expected->getName (100));

        EXPECT_EQ (actual->getName (100), expected->getName (100));
        EXPECT_EQ (actual->isAutomatable(), expected->isAutomatable());
        EXPECT_NEAR (actual->getDefaultValue(), expected->getDefaultValue(), 1e-6f);
        automatable += actual->isAutomatable() ? 1 : 0;

        // Texts are compared at five points across the normalised range, so a match only at the
        // default would not pass.
        for (const auto value : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
            EXPECT_EQ (actual->getText (value, 128), expected->getText (value, 128)) << "at " << value;
    }

    // 47 of the 53 are automatable, which leaves six that are not.
    EXPECT_EQ (automatable, 47);

    const auto* bypass = seen.getLast();
    EXPECT_EQ (bypass->getName (100), "Bypass");
    // The bypass the host reports must be the very object listed last, not just one with the same
    // name.
    EXPECT_EQ (instance->getBypassParameter(), bypass);
}

TEST_F (Vst3HostTest, HostReadsValueTextsAsTheUserSeesThem)
{
    struct Case
    {
        int index;
        float normalised;
        const char* text;
    };
    // Each case pairs a parameter index with a normalised value and the text a user reads. For
    // example, index 0 reads 20.00 at 0 and 70.00 at 1.
    const Case cases[] {
        { 0, 0.0f, "20.00" }, // Mic Gain
        { 0, 1.0f, "70.00" },
        { 2, 1.0f, "On" },        // Phase Invert
        { 10, 0.5f, "Expander" }, // Gate Mode
        { 46, 1.0f, "Stereo" },   // Stereo Mode
        { 47, 0.5f, "-6.0 dB" },  // Comp Gain Reduction
        { 49, 1.0f, "0.0 dB" },   // Input Peak
        { 52, 0.0f, "-60.0 dB" }, // Output RMS
    };

    for (const auto& c : cases)
        EXPECT_EQ (instance->getParameters()[c.index]->getText (c.normalised, 128), c.text) << "parameter " << c.index;
}

TEST_F (Vst3HostTest, HostIsOfferedOnlyMatchingMonoOrStereoLayouts)
{
    struct Case
    {
        Set input, output;
        bool accepted;
    };
    // Only equal mono or equal stereo buses are accepted. Mixed widths and 5.1 are rejected.
    const Case cases[] {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (instance->checkBusesLayoutSupported (busesLayout (c.input, c.output)), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
}

TEST_F (Vst3HostTest, ProcessesStereoAudioExactlyAsTheProcessorInProcess)
{
    constexpr int blockSize = 512;
    constexpr int numBlocks = 8;

    TolmStripProcessor reference;
    reference.prepareToPlay (48000.0, blockSize);
    instance->prepareToPlay (48000.0, blockSize);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> hosted (instance->getTotalNumInputChannels(), blockSize);
    juce::AudioBuffer<float> inProcess (reference.getTotalNumInputChannels(), blockSize);
    // Both buffers must have two channels, because the loops below write and compare channels 0
    // and 1.
    ASSERT_EQ (hosted.getNumChannels(), 2);
    ASSERT_EQ (inProcess.getNumChannels(), 2);

    for (int block = 0; block < numBlocks; ++block)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // t runs on across blocks, so the signal is continuous. Block 1, sample 0 has t = 512.
            const auto t = (float) (block * blockSize + i);
            hosted.setSample (0, i, 0.5f * std::sin (0.05f * t));
            hosted.setSample (1, i, 0.25f * std::cos (0.031f * t));
        }

        // processBlock works in place, so the reference gets a copy of the input before the hosted
        // plug-in overwrites it.
        inProcess.makeCopyOf (hosted);
        instance->processBlock (hosted, midi);
        reference.processBlock (inProcess, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (hosted.getSample (channel, i), inProcess.getSample (channel, i))
                    << "block " << block << " channel " << channel << " sample " << i;
    }

    instance->releaseResources();
}
