#include "processor/ParameterIds.h"
#include "processor/ParameterSnapshotReader.h"
#include "processor/TolmStripProcessor.h"
#include "tests/support/ParameterMoves.h"
#include "tests/support/BusLayouts.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Set = juce::AudioChannelSet;
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// Counts the latency changes the processor reports to its host.
struct LatencyListener : juce::AudioProcessorListener
{
    int latencyChanges = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        latencyChanges += details.latencyChanged ? 1 : 0;
    }
};

float rmsOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    return buffer.getRMSLevel (channel, 0, buffer.getNumSamples());
}

void setPlain (TolmStripProcessor& processor, const char* id, float value)
{
    auto* p = processor.apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

float meterValue (TolmStripProcessor& processor, const char* id)
{
    return processor.apvts.getParameter (id)->getValue();
}

class ProcessorAudioTest : public ::testing::Test
{
protected:
    void SetUp() override { processor.prepareToPlay (rate, blockSize); }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    // Sets the main buses (and the sidechain) as a host would before preparing.
    void useLayout (const Set& main, const Set& sidechain)
    {
        ASSERT_TRUE (processor.setBusesLayout (busesLayout (main, main, sidechain)));
        processor.prepareToPlay (rate, blockSize);
    }

    TolmStripProcessor processor;
};
} // namespace

TEST (ProcessorLatencyTest, ReportsTheEqualiserDelayAndNotifiesOnlyOnChange)
{
    TolmStripProcessor processor;
    LatencyListener listener;
    processor.addListener (&listener);

    EXPECT_EQ (processor.getLatencySamples(), 0);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.getLatencySamples(), 45);
    EXPECT_EQ (listener.latencyChanges, 1);

    processor.prepareToPlay (48000.0, 256);
    processor.prepareToPlay (96000.0, 512);
    EXPECT_EQ (processor.getLatencySamples(), 45);
    EXPECT_EQ (listener.latencyChanges, 1);

    processor.removeListener (&listener);
}

TEST_F (ProcessorAudioTest, EmptyBlocksTouchNothing)
{
    juce::AudioBuffer<float> noSamples (2, 0);
    process (noSamples);

    juce::AudioBuffer<float> noChannels (0, 64);
    process (noChannels);

    EXPECT_EQ (processor.inPeakDb.load(), -100.0f);
    EXPECT_EQ (processor.outRmsDb.load(), -100.0f);
    EXPECT_EQ (meterValue (processor, ParameterIds::mInPeak), 0.0f);
}

TEST_F (ProcessorAudioTest, ForceMonoSendsTheLeftStripsOutputForTheMeanToBothChannels)
{
    setPlain (processor, ParameterIds::forceMono, 1.0f);

    juce::AudioBuffer<float> buffer (2, blockSize);
    fillSine (buffer, 0, 0.5f, 0.01f);
    buffer.clear (1, 0, blockSize);
    process (buffer);

    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i));

    // The input peak is the mean's: half the left channel's.
    EXPECT_NEAR (processor.inPeakDb.load(), 20.0f * std::log10 (0.25f), 0.05f);

    // The same mean through a plain mono bus gives the same output.
    TolmStripProcessor mono;
    ASSERT_TRUE (mono.setBusesLayout (busesLayout (Set::mono(), Set::mono())));
    mono.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> mean (1, blockSize);
    fillSine (mean, 0, 0.25f, 0.01f);
    juce::MidiBuffer midi;
    mono.processBlock (mean, midi);

    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (mean.getSample (0, i), buffer.getSample (0, i)) << i;
}

TEST_F (ProcessorAudioTest, StereoChannelsRunThroughTheirOwnStrips)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    fillSine (buffer, 0, 0.5f, 0.01f);
    buffer.clear (1, 0, blockSize);

    for (int block = 0; block < 20; ++block)
        process (buffer);

    EXPECT_GT (rmsOf (buffer, 0), 0.05f);
    EXPECT_LT (rmsOf (buffer, 1), 0.01f); // only hum and noise on the silent side
}

TEST_F (ProcessorAudioTest, TheSidechainKeyOpensTheGateOnlyWhileExternalKeyIsOn)
{
    useLayout (Set::stereo(), Set::mono());
    setPlain (processor, ParameterIds::gateMode, choiceValue (GateMode::gate));
    setPlain (processor, ParameterIds::gateThr, -10.0f);
    setPlain (processor, ParameterIds::gateRange, 50.0f);

    // A quiet programme, well below the gate's threshold, and a loud key.
    const auto runWithKey = [this] (float keyAmplitude)
    {
        juce::AudioBuffer<float> buffer (3, blockSize);
        float rms = 0.0f;

        for (int block = 0; block < 40; ++block)
        {
            fillSine (buffer, 0, 0.01f, 0.01f, block * blockSize);
            fillSine (buffer, 1, 0.01f, 0.01f, block * blockSize);
            fillSine (buffer, 2, keyAmplitude, 0.005f, block * blockSize);
            process (buffer);
            rms = rmsOf (buffer, 0);
        }

        return rms;
    };

    const auto closed = runWithKey (0.0f);
    setPlain (processor, ParameterIds::gateKey, 1.0f);
    const auto keyed = runWithKey (0.9f);
    const auto silentKey = runWithKey (0.0f);

    EXPECT_GT (keyed, closed * 10.0f);
    EXPECT_LT (silentKey, keyed / 10.0f);
    EXPECT_LT (processor.gateGrDb.load(), -20.0f); // closed again
}

TEST_F (ProcessorAudioTest, LevelMetersFollowPeaksAndAThreeHundredMillisecondMean)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    buffer.setSample (0, 100, 1.0f);
    process (buffer);

    EXPECT_EQ (processor.inPeakDb.load(), 0.0f);
    EXPECT_EQ (meterValue (processor, ParameterIds::mInPeak), 1.0f);
    EXPECT_EQ (processor.apvts.getParameter (ParameterIds::mInPeak)->getCurrentValueAsText(), "0.0 dB");

    // Silence: the peak drops at once, the mean decays at the 300 ms rate.
    const auto rmsAfterClick = processor.inRmsDb.load();
    buffer.clear();
    process (buffer);
    EXPECT_EQ (processor.inPeakDb.load(), -100.0f);
    EXPECT_EQ (meterValue (processor, ParameterIds::mInPeak), 0.0f);

    const auto decayDb = 10.0 * std::log10 (std::exp (-(blockSize / rate) / 0.3));
    EXPECT_NEAR (processor.inRmsDb.load() - rmsAfterClick, decayDb, 1e-3);

    for (int block = 0; block < 400; ++block)
    {
        buffer.clear();
        process (buffer);
    }

    EXPECT_EQ (processor.inRmsDb.load(), -100.0f);
}

TEST_F (ProcessorAudioTest, GainReductionMetersMatchTheReportedReduction)
{
    setPlain (processor, ParameterIds::compOn, 1.0f);
    setPlain (processor, ParameterIds::compThr, -10.0f);
    setPlain (processor, ParameterIds::compRatio, 20.0f);

    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int block = 0; block < 20; ++block)
    {
        fillSine (buffer, 0, 0.9f, 0.01f, block * blockSize);
        fillSine (buffer, 1, 0.9f, 0.01f, block * blockSize);
        process (buffer);
    }

    const auto reduction = processor.compGrDb.load();
    EXPECT_LT (reduction, -3.0f);
    EXPECT_NEAR (meterValue (processor, ParameterIds::grComp), 1.0f - std::pow (10.0f, reduction / 20.0f), 1e-6f);
    EXPECT_EQ (meterValue (processor, ParameterIds::grGate), 0.0f);
}

TEST_F (ProcessorAudioTest, DualGainReductionMetersShowTheLargerReductionOfTheTwoStrips)
{
    // Dual mode: each strip works on its own channel. The loud left channel
    // drives the compressor hard and keeps its gate open; the quiet right one
    // stays below the compressor's threshold and closes its gate. Each meter
    // shows the strip with the larger reduction, as two strips run alone show it.
    setPlain (processor, ParameterIds::compOn, 1.0f);
    setPlain (processor, ParameterIds::compThr, -10.0f);
    setPlain (processor, ParameterIds::compRatio, 20.0f);
    setPlain (processor, ParameterIds::gateMode, choiceValue (GateMode::gate));
    const auto settings = ParameterSnapshotReader (processor.apvts).read();
    ASSERT_EQ (settings.linkMode, LinkMode::dual);

    ChannelStrip left, right;
    left.prepare (rate);
    right.prepare (rate);
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int block = 0; block < 20; ++block)
    {
        fillSine (buffer, 0, 0.9f, 0.01f, block * blockSize);
        fillSine (buffer, 1, 0.003f, 0.01f, block * blockSize);

        juce::AudioBuffer<float> alone (buffer);
        left.setParameters (settings);
        right.setParameters (settings);
        left.processBlock (alone.getWritePointer (0), nullptr, blockSize);
        right.processBlock (alone.getWritePointer (1), nullptr, blockSize);
        process (buffer);
    }

    ASSERT_LT (left.compReductionDb(), -10.0f);
    ASSERT_EQ (right.compReductionDb(), 0.0f);
    ASSERT_LT (right.gateReductionDb(), left.gateReductionDb() - 10.0f);
    EXPECT_EQ (processor.compGrDb.load(), left.compReductionDb());
    EXPECT_EQ (processor.gateGrDb.load(), right.gateReductionDb());
}

TEST_F (ProcessorAudioTest, RmsMetersSettleOnTheLevelOfASteadySignal)
{
    // A sine of amplitude 0.5, a whole number of cycles in every block, on
    // every channel: a mean square of 0.125 (-9.03 dB), in stereo as in mono.
    // After three seconds the 300 ms means have settled: the input's on that,
    // the output's on the mean square of the strips' steady output.
    for (const auto& layout : { Set::stereo(), Set::mono() })
    {
        useLayout (layout, Set::disabled());
        juce::AudioBuffer<float> buffer (layout.size(), blockSize);

        for (int block = 0; block < 300; ++block)
        {
            for (int channel = 0; channel < layout.size(); ++channel)
                fillSine (buffer, channel, 0.5f, 1.0f / 64.0f, block * blockSize);
            process (buffer);
        }

        double outputSquares = 0.0;
        for (int channel = 0; channel < layout.size(); ++channel)
            for (int i = 0; i < blockSize; ++i)
                outputSquares += double (buffer.getSample (channel, i)) * buffer.getSample (channel, i);
        const auto outputDb = 10.0 * std::log10 (outputSquares / (layout.size() * blockSize));

        EXPECT_NEAR (processor.inRmsDb.load(), 10.0 * std::log10 (0.125), 0.02) << layout.getDescription();
        EXPECT_NEAR (processor.outRmsDb.load(), outputDb, 0.02) << layout.getDescription();
    }
}

TEST_F (ProcessorAudioTest, BlockSizeDoesNotChangeTheMeanSquare)
{
    TolmStripProcessor other;
    other.prepareToPlay (rate, blockSize);

    // A steady input has the same mean square in every block, so one block of
    // 512 and two of 256 move the smoothed mean alike.
    juce::AudioBuffer<float> whole (2, 512), half (2, 256);
    for (auto* buffer : { &whole, &half })
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (buffer->getWritePointer (channel), 0.5f, buffer->getNumSamples());

    juce::MidiBuffer midi;
    processor.processBlock (whole, midi);
    other.processBlock (half, midi);

    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (half.getWritePointer (channel), 0.5f, 256);

    other.processBlock (half, midi);

    EXPECT_FLOAT_EQ (processor.inRmsDb.load(), other.inRmsDb.load());
}
