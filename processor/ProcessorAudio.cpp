/*
 * Runs the audio path. prepareToPlay readies both strips and links each to the other as its
 * partner. processBlock reads a parameter snapshot and picks one of three routings: a single
 * channel, Force Mono, or a stereo pair. It runs the strips in place over runs of at most
 * maxRunLength samples and gathers peak and sum-of-squares statistics of their inputs and outputs.
 * After the block, it updates the smoothed mean squares and gain-reduction members and publishes
 * all six meters as normalised parameter values.
 */
#include "processor/TolmStripProcessor.h"

#include "circuit/SharedTables.h"

#include <algorithm>
#include <cmath>

namespace
{
    // This is the time constant of the one-pole smoothing that the RMS meters use.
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
        // Values above 0 dB are clamped to 0 dB, which reads as no reduction, while -6 dB gives
        // about 0.499.
        return juce::jlimit (0.0f, 1.0f, 1.0f - std::pow (10.0f, std::min (db, 0.0f) / 20.0f));
    }

    float levelMeterValue (float db)
    {
        // -60 dB maps to 0, -30 dB to 0.5 and 0 dB to 1, and any level above 0 dB stays at 1.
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
        int count = 0;

        void add (float input, float output) noexcept
        {
            inputSquares += (double) input * (double) input;
            outputSquares += (double) output * (double) output;
            inputPeak = std::max (inputPeak, std::abs (input));
            outputPeak = std::max (outputPeak, std::abs (output));
            ++count;
        }
    };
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

    // Only the main input's channels are processed, and a buffer that holds none of them is left
    // untouched.
    const auto m = std::min (numChannels, getMainBusNumInputChannels());

    if (m < 1)
        return;

    auto* channel1 = buffer.getWritePointer (0);
    auto* channel2 = m >= 2 ? buffer.getWritePointer (1) : nullptr;
    // Force Mono needs a second channel. With only one channel, the single-channel path runs as if
    // the switch were off.
    const auto forceMono = forceMonoOn && channel2 != nullptr;

    // Stereo linking is set to index 0 (Dual) whenever only the left strip will run.
    if (channel2 == nullptr || forceMono)
        snapshot.linkMode = 0;

    leftStrip.setParameters (snapshot);

    // Under Force Mono the right strip is neither updated nor run.
    if (! forceMono)
        rightStrip.setParameters (snapshot);

    // The first channel after the main input's is the sidechain key, when the host enabled it.
    const auto* key = numChannels > m ? buffer.getReadPointer (m) : nullptr;
    BlockStatistics stats;

    // The strips work in place in runs; the runs' inputs are kept for the meters.
    for (int start = 0; start < numSamples; start += ChannelStrip::maxRunLength)
    {
        const auto n = std::min (ChannelStrip::maxRunLength, numSamples - start);
        const auto* runKey = key != nullptr ? key + start : nullptr;
        auto* y = channel1 + start;
        // These stack buffers keep each run's unprocessed input for the meters, because the strips
        // overwrite y in place.
        float x[ChannelStrip::maxRunLength];

        if (channel2 == nullptr || forceMono)
        {
            for (int i = 0; i < n; ++i)
                x[i] = forceMono ? (channel2[start + i] + y[i]) * 0.5f : y[i];

            std::copy (x, x + n, y);
            leftStrip.processBlock (y, runKey, n);

            for (int i = 0; i < n; ++i)
                stats.add (x[i], y[i]);
            continue;
        }

        auto* y2 = channel2 + start;
        float x2[ChannelStrip::maxRunLength];
        std::copy (y, y + n, x);
        std::copy (y2, y2 + n, x2);
        ChannelStrip::processPairBlock (leftStrip, rightStrip, y, y2, runKey, n);

        for (int i = 0; i < n; ++i)
        {
            stats.add (x[i], y[i]);
            stats.add (x2[i], y2[i]);
        }
    }

    if (forceMono)
    {
        // Copies the mono result to the second channel, so both outputs carry it.
        std::copy (channel1, channel1 + numSamples, channel2);
        compGrDb = leftStrip.compReductionDb();
        gateGrDb = leftStrip.gateReductionDb();
    }
    else
    {
        // Takes the lower of the two strips' values, and the meter mapping treats any value above
        // 0 dB as no reduction.
        compGrDb = std::min (rightStrip.compReductionDb(), leftStrip.compReductionDb());
        gateGrDb = std::min (rightStrip.gateReductionDb(), leftStrip.gateReductionDb());
    }

    // Before any prepareToPlay the sample rate is 0, so a becomes 0 and the mean squares hold
    // their values.
    const auto t = sampleRate > 0.0 ? numSamples / sampleRate : 0.0;
    // For 512 samples at 48 kHz, t is about 10.7 ms and a = 1 - exp(-0.0107/0.3), about 0.035.
    // Because a grows with t, the smoothing's speed in seconds does not depend on block length.
    const auto a = 1.0 - std::exp (-t / rmsTimeConstantSeconds);
    // In the stereo path each sample instant is added twice, so the mean covers both channels.
    const auto blockMean = [&] (double sum) { return stats.count < 1 ? 0.0 : sum / stats.count; };
    inMeanSquare += (blockMean (stats.inputSquares) - inMeanSquare) * a;
    outMeanSquare += (blockMean (stats.outputSquares) - outMeanSquare) * a;

    publishMeters (stats.inputPeak, stats.outputPeak);
}

void TolmStripProcessor::publishMeters (float inputPeak, float outputPeak)
{
    // The decibel levels are stored in members before they are normalised, with a floor of -100 dB
    // for silence.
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
