/*
 * Builds the plug-in's parameter layout through small helpers that each add one kind of parameter,
 * so the order of the add calls in createParameterLayout is the order the host lists the
 * parameters in. Float controls show their value to two decimals through formatParameterValue,
 * while booleans and choices keep JUCE's own texts. Ranges come from three sources: plain linear
 * spans, centred skews and breakpoint tapers from ParameterTapers. The last six entries are meters
 * that the processor writes; they are neither automatable nor meta, and their meter categories let
 * a host show them as meters.
 */
#include "processor/ParameterIds.h"
#include "processor/ParameterTapers.h"
#include "processor/ParameterValueTexts.h"
#include "processor/TolmStripProcessor.h"

// The parameter layout: every parameter in host order, with its ID, name,
// range or taper, default and value text.

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// Every control float is registered at ID version 1, and its value text comes from
// formatParameterValue, which ignores the host's length limit.
void addFloatParameter (Layout& layout, const char* id, const char* name, juce::NormalisableRange<float> range, float defaultValue)
{
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range, defaultValue,
                                                             juce::AudioParameterFloatAttributes().withStringFromValueFunction (formatParameterValue)));
}

void addBoolParameter (Layout& layout, const char* id, const char* name, bool defaultValue)
{
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, defaultValue));
}

// The default is the first choice, index 0, so Gate Mode starts at Off and Stereo Mode starts at
// Dual.
void addChoiceParameter (Layout& layout, const char* id, const char* name, const juce::StringArray& choices)
{
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, choices, 0));
}

// Holds the attributes all six meters share: a meter category the host can see, a text function,
// and flags that make the parameter neither automatable nor meta.
juce::AudioParameterFloatAttributes meterAttributes (juce::AudioProcessorParameter::Category category,
                                                     juce::String (*toText) (float, int))
{
    return juce::AudioParameterFloatAttributes().withCategory (category).withStringFromValueFunction (toText).withAutomatable (false).withMeta (false);
}

// Unlike the other helpers, this returns the parameter instead of adding it, and the caller passes
// in both the range and the attributes.
std::unique_ptr<juce::AudioParameterFloat> makeGainReductionMeter (const char* id, const char* name, juce::NormalisableRange<float> range,
                                                                   float defaultValue, const juce::AudioParameterFloatAttributes& attributes)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range, defaultValue, attributes);
}

// Level meters span 0 to 1 with a default of 0 at ID version 2. formatMeterLevel reads that span
// as -60 to 0 dB, so a value of 0.5 shows as -30.0 dB.
void addLevelMeterParameter (Layout& layout, const char* id, const char* name, juce::AudioProcessorParameter::Category category)
{
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 2 }, name, juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f,
                                                             meterAttributes (category, formatMeterLevel)));
}

juce::NormalisableRange<float> linear (float start, float end)
{
    return { start, end };
}

// The six values sit at sixPointPositions and must rise. For the gate threshold, -10 dB falls at
// position 1/3, and position 1/2 lands halfway along the 1/3 to 2/3 segment, at -5 dB.
juce::NormalisableRange<float> sixPoint (std::vector<float> values)
{
    return BreakpointTaper (std::move (values), sixPointPositions);
}
}

juce::AudioProcessorValueTreeState::ParameterLayout TolmStripProcessor::createParameterLayout()
{
    using Category = juce::AudioProcessorParameter::Category;
    Layout layout;

    // Mic Gain uses the four-segment taper. Its 20 dB default maps to knob position 0 through
    // micGainTo0To1.
    addFloatParameter (layout, ParameterIds::inGain, "Mic Gain", { 20.0f, 70.0f, micGainFrom0To1, micGainTo0To1 }, 20.0f);
    addFloatParameter (layout, ParameterIds::lineGain, "Line Gain", linear (-18.0f, 18.0f), 0.0f);
    addBoolParameter (layout, ParameterIds::phase, "Phase Invert", false);
    addBoolParameter (layout, ParameterIds::inLine, "Mic/Line C/O", false);
    addBoolParameter (layout, ParameterIds::forceMono, "Force Mono", false);
    addBoolParameter (layout, ParameterIds::inPad, "-15dB Pad", false);
    // Puts 100 Hz at the knob's middle: the skew is log 0.5 / log((100 - 31.5) / (315 - 31.5)),
    // which is about 0.49. The 31.5 Hz default is the bottom of the range.
    addFloatParameter (layout, ParameterIds::hpfHz, "HPF", centredSkewRange (31.5f, 315.0f, 100.0f), 31.5f);
    addBoolParameter (layout, ParameterIds::hpfOn, "HPF On", false);
    // The skew here is about 0.82, which places 12 kHz at the middle. The 18 kHz default is the
    // top of the range.
    addFloatParameter (layout, ParameterIds::lpfHz, "LPF", centredSkewRange (7500.0f, 18000.0f, 12000.0f), 18000.0f);
    addBoolParameter (layout, ParameterIds::lpfOn, "LPF On", false);

    addChoiceParameter (layout, ParameterIds::gateMode, "Gate Mode", { "Off", "Expander", "Gate" });
    addFloatParameter (layout, ParameterIds::gateThr, "Gate Thr", sixPoint ({ -25.0f, -17.0f, -10.0f, 0.0f, 7.0f, 15.0f }), -10.0f);
    addFloatParameter (layout, ParameterIds::gateRange, "Gate Range", linear (0.0f, 50.0f), 40.0f);
    // This taper has three breakpoints, so 300 ms sits exactly at the knob's middle.
    addFloatParameter (layout, ParameterIds::gateRel, "Gate Rel", BreakpointTaper ({ 30.0f, 300.0f, 3000.0f }, { 0.0f, 0.5f, 1.0f }), 300.0f);
    // The 2 dB default falls between breakpoints: 2/5 of the first segment, which spans 0 to 1/6,
    // puts it at a knob position of about 0.067.
    addFloatParameter (layout, ParameterIds::gateHyst, "Gate Hyst", sixPoint ({ 0.0f, 5.0f, 10.0f, 15.0f, 20.0f, 25.0f }), 2.0f);
    addBoolParameter (layout, ParameterIds::gateFast, "Gate Fast Atk", false);
    addBoolParameter (layout, ParameterIds::gateInv, "Gate Invert/Duck", false);
    addBoolParameter (layout, ParameterIds::gateKey, "Gate Ext Key", false);
    addBoolParameter (layout, ParameterIds::gateThrPull, "Gate Thr Pull", false);

    addBoolParameter (layout, ParameterIds::compOn, "Comp On", false);
    addFloatParameter (layout, ParameterIds::compThr, "Comp Thr", sixPoint ({ -10.0f, -4.0f, 2.0f, 8.0f, 14.0f, 20.0f }), 20.0f);
    // The 4:1 default lies halfway between 3 (position 0.5) and 5 (position 0.75), so the knob
    // starts at 0.625.
    addFloatParameter (layout, ParameterIds::compRatio, "Comp Ratio", BreakpointTaper ({ 1.0f, 2.0f, 3.0f, 5.0f, 20.0f }, { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f }), 4.0f);
    // The last breakpoint squeezes 3000 to 3300 ms into the top 5% of the knob travel.
    addFloatParameter (layout, ParameterIds::compRel, "Comp Rel", BreakpointTaper ({ 30.0f, 300.0f, 3000.0f, 3300.0f }, { 0.0f, 0.5f, 0.95f, 1.0f }), 300.0f);
    addBoolParameter (layout, ParameterIds::compFast, "Comp Fast Atk", false);
    addBoolParameter (layout, ParameterIds::compAuto, "Comp Auto-Gain", true);
    addBoolParameter (layout, ParameterIds::compThrPull, "Comp Thr Pull", false);
    addFloatParameter (layout, ParameterIds::compMkp, "Comp Makeup", sixPoint ({ 0.0f, 6.0f, 12.0f, 18.0f, 24.0f, 30.0f }), 0.0f);

    addBoolParameter (layout, ParameterIds::eqOn, "EQ On", true);
    addBoolParameter (layout, ParameterIds::eqSidechain, "EQ to Sidechain", false);
    addBoolParameter (layout, ParameterIds::eqPreDyn, "EQ Pre-Dyn", false);
    addFloatParameter (layout, ParameterIds::loFreq, "LF Freq", sixPoint ({ 33.0f, 63.0f, 100.0f, 150.0f, 240.0f, 370.0f }), 100.0f);
    addFloatParameter (layout, ParameterIds::loGain, "LF Gain", linear (-18.0f, 18.0f), 0.0f);
    addBoolParameter (layout, ParameterIds::loShelf, "LF Shelf", true);
    addBoolParameter (layout, ParameterIds::loHiQ, "LF Hi-Q", false);
    addFloatParameter (layout, ParameterIds::m1Freq, "LMF Freq", sixPoint ({ 190.0f, 360.0f, 580.0f, 870.0f, 1400.0f, 2000.0f }), 580.0f);
    addFloatParameter (layout, ParameterIds::m1Gain, "LMF Gain", linear (-18.0f, 18.0f), 0.0f);
    // With 2.0 at the middle, the skew is about 0.42. The default of 1.0 therefore sits at about
    // 0.34 of the knob.
    addFloatParameter (layout, ParameterIds::m1Q, "LMF Q", centredSkewRange (0.3f, 9.0f, 2.0f), 1.0f);
    addFloatParameter (layout, ParameterIds::m2Freq, "HMF Freq", sixPoint ({ 800.0f, 1400.0f, 2300.0f, 3600.0f, 5600.0f, 8700.0f }), 3600.0f);
    addFloatParameter (layout, ParameterIds::m2Gain, "HMF Gain", linear (-18.0f, 18.0f), 0.0f);
    addFloatParameter (layout, ParameterIds::m2Q, "HMF Q", centredSkewRange (0.3f, 9.0f, 2.0f), 1.0f);
    addFloatParameter (layout, ParameterIds::hiFreq, "HF Freq", sixPoint ({ 1500.0f, 3000.0f, 4700.0f, 7000.0f, 11000.0f, 17000.0f }), 7000.0f);
    addFloatParameter (layout, ParameterIds::hiGain, "HF Gain", linear (-18.0f, 18.0f), 0.0f);
    addBoolParameter (layout, ParameterIds::hiShelf, "HF Shelf", true);
    addBoolParameter (layout, ParameterIds::hiHiQ, "HF Hi-Q", false);

    // 0 dB sits at 0.78 of the travel. The knob's middle, 0.5, falls between -20 dB at 0.44 and
    // -10 dB at 0.6, which gives -16.25 dB.
    addFloatParameter (layout, ParameterIds::fader, "Fader",
                       BreakpointTaper ({ -60.0f, -40.0f, -30.0f, -20.0f, -10.0f, 0.0f, 10.0f }, { 0.0f, 0.18f, 0.3f, 0.44f, 0.6f, 0.78f, 1.0f }), 0.0f);
    addFloatParameter (layout, ParameterIds::outTrim, "Output Trim", linear (-20.0f, 20.0f), 0.0f);
    addChoiceParameter (layout, ParameterIds::linkMode, "Stereo Mode", { "Dual", "Stereo" });

    // The processor writes 1 - 10^(dB/20) here and formatGainReduction reads it back. For example,
    // -6 dB of reduction is stored as about 0.499.
    layout.add (makeGainReductionMeter (ParameterIds::grComp, "Comp Gain Reduction", linear (0.0f, 1.0f), 0.0f,
                                        meterAttributes (Category::compressorLimiterGainReductionMeter, formatGainReduction)));
    layout.add (makeGainReductionMeter (ParameterIds::grGate, "Gate Gain Reduction", linear (0.0f, 1.0f), 0.0f,
                                        meterAttributes (Category::expanderGateGainReductionMeter, formatGainReduction)));
    addLevelMeterParameter (layout, ParameterIds::mInPeak, "Input Peak", Category::inputMeter);
    addLevelMeterParameter (layout, ParameterIds::mInRms, "Input RMS", Category::inputMeter);
    addLevelMeterParameter (layout, ParameterIds::mOutPeak, "Output Peak", Category::outputMeter);
    addLevelMeterParameter (layout, ParameterIds::mOutRms, "Output RMS", Category::outputMeter);

    return layout;
}
