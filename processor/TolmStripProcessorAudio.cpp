#include "processor/TolmStripProcessor.h"

#include "circuit/SharedTables.h"
#include "strip/Levels.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double rmsTimeConstantSeconds = 0.3;

float peakDb (float peak)
{
    return peak > 1e-6f ? 20.0f * std::log10 (peak) : -100.0f;
}

float meanSquareDb (double meanSquare)
{
    return meanSquare > 1e-10 ? (float) (10.0 * std::log10 (meanSquare)) : -100.0f;
}

// Normalised meter values, as the meter parameters' texts read them back.
float gainReductionMeterValue (float db)
{
    return juce::jlimit (0.0f, 1.0f, 1.0f - levels::decibelsToGain (std::min (db, 0.0f)));
}

float levelMeterValue (float db)
{
    return juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 60.0f);
}

void setMeter (juce::AudioParameterFloat* parameter, float normalisedValue)
{
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (normalisedValue);
}

// Running sums of one block's strip inputs and outputs.
struct BlockStatistics
{
    double inputSquares = 0.0, outputSquares = 0.0;
    float inputPeak = 0.0f, outputPeak = 0.0f;

    void addInput (float input) noexcept
    {
        inputSquares += (double) input * (double) input;
        inputPeak = std::max (inputPeak, std::abs (input));
    }

    void addOutput (float output) noexcept
    {
        outputSquares += (double) output * (double) output;
        outputPeak = std::max (outputPeak, std::abs (output));
    }
};

// The strips' samples of one block, in place: the left strip alone, or with a
// second channel both strips as a stereo pair. Returns the statistics of the
// strips' inputs and outputs.
BlockStatistics runStrips (ChannelStrip& left, ChannelStrip& right, float* channel1, float* channel2, const float* key,
                           int numSamples)
{
    const auto forEachStripSample = [&] (auto&& visit)
    {
        for (int j = 0; j < numSamples; ++j)
        {
            visit (channel1[j]);
            if (channel2 != nullptr)
                visit (channel2[j]);
        }
    };

    BlockStatistics stats;
    forEachStripSample ([&] (float x)
                        { stats.addInput (x); });

    if (channel2 != nullptr)
        ChannelStrip::processPairBlock (left, right, channel1, channel2, key, numSamples);
    else
        left.processBlock (channel1, key, numSamples);

    forEachStripSample ([&] (float y)
                        { stats.addOutput (y); });
    return stats;
}
}

void TolmStripProcessor::prepareToPlay (double newSampleRate, int)
{
    sampleRate = newSampleRate;

    // The first preparation in the process builds the circuit tables, concurrently.
    norvwirn::prepareSharedTables();
    leftStrip.prepare (newSampleRate);
    rightStrip.prepare (newSampleRate);

    leftStrip.partner = &rightStrip;
    rightStrip.partner = &leftStrip;

    // JUCE tells the host only when the latency changes.
    setLatencySamples (leftStrip.latencySamples);
}

void TolmStripProcessor::releaseResources() {}

void TolmStripProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    if (numSamples == 0 || numChannels == 0)
        return;

    auto snapshot = parameterReader.read();
    const auto forceMonoOn = parameterReader.forceMono();

    const auto m = std::min (numChannels, getMainBusNumInputChannels());

    if (m < 1)
        return;

    auto* channel1 = buffer.getWritePointer (0);
    auto* channel2 = m >= 2 ? buffer.getWritePointer (1) : nullptr;
    const auto forceMono = forceMonoOn && channel2 != nullptr;
    const auto stereo = channel2 != nullptr && ! forceMono;

    if (! stereo)
        snapshot.linkMode = LinkMode::dual;

    leftStrip.setParameters (snapshot);

    if (! forceMono)
        rightStrip.setParameters (snapshot);

    // The first channel after the main input's is the sidechain key, when the host enabled it.
    const auto* key = numChannels > m ? buffer.getReadPointer (m) : nullptr;

    // The strips work in place; Force Mono feeds the left strip the mean of both channels.
    if (forceMono)
        for (int j = 0; j < numSamples; ++j)
            channel1[j] = (channel2[j] + channel1[j]) * 0.5f;

    const auto stats = runStrips (leftStrip, rightStrip, channel1, stereo ? channel2 : nullptr, key, numSamples);

    if (forceMono)
    {
        std::copy (channel1, channel1 + numSamples, channel2);
        compGrDb = leftStrip.compReductionDb();
        gateGrDb = leftStrip.gateReductionDb();
    }
    else
    {
        compGrDb = std::min (rightStrip.compReductionDb(), leftStrip.compReductionDb());
        gateGrDb = std::min (rightStrip.gateReductionDb(), leftStrip.gateReductionDb());
    }

    const auto count = numSamples * (stereo ? 2 : 1); // the strips' samples, both channels together
    followMeanSquares (stats.inputSquares / count, stats.outputSquares / count, numSamples);
    publishMeters (stats.inputPeak, stats.outputPeak);
}

void TolmStripProcessor::followMeanSquares (double inputMeanSquare, double outputMeanSquare, int numSamples)
{
    const auto t = sampleRate > 0.0 ? numSamples / sampleRate : 0.0;
    const auto a = 1.0 - std::exp (-t / rmsTimeConstantSeconds);
    inMeanSquare += (inputMeanSquare - inMeanSquare) * a;
    outMeanSquare += (outputMeanSquare - outMeanSquare) * a;
}

void TolmStripProcessor::publishMeters (float inputPeak, float outputPeak)
{
    inPeakDb = peakDb (inputPeak);
    inRmsDb = meanSquareDb (inMeanSquare);
    outPeakDb = peakDb (outputPeak);
    outRmsDb = meanSquareDb (outMeanSquare);

    setMeter (grCompParam, gainReductionMeterValue (compGrDb));
    setMeter (grGateParam, gainReductionMeterValue (gateGrDb));
    setMeter (mInPeakParam, levelMeterValue (inPeakDb));
    setMeter (mInRmsParam, levelMeterValue (inRmsDb));
    setMeter (mOutPeakParam, levelMeterValue (outPeakDb));
    setMeter (mOutRmsParam, levelMeterValue (outRmsDb));
}
