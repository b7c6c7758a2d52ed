#pragma once

#include "strip/ChannelStrip.h"
#include "processor/ParameterSnapshotReader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The plug-in instance the host sees: buses, parameters, meters, window scale and state.
class TolmStripProcessor : public juce::AudioProcessor
{
public:
    TolmStripProcessor();
    ~TolmStripProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState apvts;

    // Window scale shared with the editor and saved in the state.
    std::atomic<float> guiScale { 1.0f };
    std::atomic<float> savedGuiScale { 1.0f };
    std::atomic<bool> guiScaleUserSet { false };

    // Meter values of the last block, in dB, read by the editor without a lock.
    std::atomic<float> compGrDb { 0.0f };
    std::atomic<float> gateGrDb { 0.0f };
    std::atomic<float> outPeakDb { -100.0f };
    std::atomic<float> outRmsDb { -100.0f };
    std::atomic<float> inPeakDb { -100.0f };
    std::atomic<float> inRmsDb { -100.0f };

private:
    juce::AudioParameterFloat* grCompParam = nullptr;
    juce::AudioParameterFloat* grGateParam = nullptr;
    juce::AudioParameterFloat* mInPeakParam = nullptr;
    juce::AudioParameterFloat* mInRmsParam = nullptr;
    juce::AudioParameterFloat* mOutPeakParam = nullptr;
    juce::AudioParameterFloat* mOutRmsParam = nullptr;

    // The signal path, held by value: channel 1 (and the mono mix under Force
    // Mono) and channel 2, with the values that travel from block to block.
    ChannelStrip leftStrip;
    ChannelStrip rightStrip;
    double sampleRate = 48000.0;
    double inMeanSquare = 0.0;
    double outMeanSquare = 0.0;

    ParameterSnapshotReader parameterReader { apvts };

    // Moves the level meters' running mean squares towards the block's, over 300 ms.
    void followMeanSquares (double inputMeanSquare, double outputMeanSquare, int numSamples);
    void publishMeters (float inputPeak, float outputPeak);
    void loadStartupDefault();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TolmStripProcessor)
};

// Where every new instance looks for the parameters it starts from.
juce::File getStartupDefaultFile();
