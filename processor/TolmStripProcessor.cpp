/*
 * Builds the plug-in instance the host loads: stereo main input and output plus a mono sidechain
 * input that starts disabled, and the parameter tree. The constructor caches pointers to the six
 * meter parameters, which publishMeters writes after each block, and then loads the
 * startup-default parameters. Layouts are limited to a mono or stereo main bus whose input matches
 * its output.
 */
#include "processor/TolmStripProcessor.h"

#include "processor/ParameterIds.h"
#include "processor/ParameterTreeReader.h"

// The processor's audio side (preparation, the audio callback and metering)
// lives in TolmStripProcessorAudio.cpp, its state in TolmStripProcessorState.cpp.

namespace
{
// Yields nullptr when the id is missing or not a float parameter; setMeter skips null pointers, so
// that meter then stays unwritten.
juce::AudioParameterFloat* meterParameter (juce::AudioProcessorValueTreeState& apvts, const char* id)
{
    return dynamic_cast<juce::AudioParameterFloat*> (apvts.getParameter (id));
}
}

TolmStripProcessor::TolmStripProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                .withInput ("Sidechain", juce::AudioChannelSet::mono(), false)),
      apvts (*this, nullptr, parameterTreeType, createParameterLayout())
{
    grCompParam = meterParameter (apvts, ParameterIds::grComp);
    grGateParam = meterParameter (apvts, ParameterIds::grGate);
    mInPeakParam = meterParameter (apvts, ParameterIds::mInPeak);
    mInRmsParam = meterParameter (apvts, ParameterIds::mInRms);
    mOutPeakParam = meterParameter (apvts, ParameterIds::mOutPeak);
    mOutRmsParam = meterParameter (apvts, ParameterIds::mOutRms);

    // Runs after apvts exists, because it replaces the parameter state read from the
    // startup-default file.
    loadStartupDefault();
}

TolmStripProcessor::~TolmStripProcessor() = default;

const juce::String TolmStripProcessor::getName() const { return "Norv Tolm Strip"; }

double TolmStripProcessor::getTailLengthSeconds() const { return 0.0; }
bool TolmStripProcessor::acceptsMidi() const { return false; }
bool TolmStripProcessor::producesMidi() const { return false; }

// createEditor is defined where the processor is assembled with its window
// (the plug-in modules), so that the processor links no window code.

bool TolmStripProcessor::hasEditor() const { return true; }

// A single program with an empty name; selecting or renaming a program does nothing.
int TolmStripProcessor::getNumPrograms() { return 1; }
int TolmStripProcessor::getCurrentProgram() { return 0; }
void TolmStripProcessor::setCurrentProgram (int) {}
const juce::String TolmStripProcessor::getProgramName (int) { return {}; }
void TolmStripProcessor::changeProgramName (int, const juce::String&) {}

bool TolmStripProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    // Only the main buses are checked, so any sidechain layout passes; mono in with stereo out is
    // refused.
    return layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TolmStripProcessor();
}
