#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in's three buses as a host proposes them: main input, sidechain, main output.
inline juce::AudioProcessor::BusesLayout busesLayout (const juce::AudioChannelSet& input,
                                                      const juce::AudioChannelSet& output,
                                                      const juce::AudioChannelSet& sidechain = juce::AudioChannelSet::disabled())
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.inputBuses.add (sidechain);
    layout.outputBuses.add (output);
    return layout;
}
