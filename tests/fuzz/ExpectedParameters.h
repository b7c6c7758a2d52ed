#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <string_view>
#include <vector>

// What a parameter tree from outside must leave in a processor, worked out
// apart from the plug-in's own reader, so that a fuzz target sees a value the
// reader gets wrong and not only one it fails to keep: the first "PARAM" row
// of each parameter's ID among the root's children, its value read as a
// number of the strict grammar by std::from_chars and limited to the
// parameter's range, or the parameter's default.
namespace expected
{
// A number of the strict grammar (a sign, digits with an optional point, an
// optional exponent) between XML's white space, as the double nearest to it;
// zero when it is too small for a double, none when too large or no number.
std::optional<double> number (std::string_view text);

// On for a number other than 0, or "true" or "yes" in any ASCII letter case.
bool switchOn (std::string_view text);

// The normalised value each of the processor's parameters must hold, in the
// order of getParameters, after its state was replaced from the tree.
std::vector<float> parameterValues (const juce::XmlElement& tree, const juce::AudioProcessor& processor);

// Whether the processor's parameters hold those values, within the few
// float steps that JUCE's normalised round trip may move a value by.
bool holds (const juce::AudioProcessor& processor, const std::vector<float>& values);

// The normalised values the processor's parameters hold now.
std::vector<float> currentValues (const juce::AudioProcessor& processor);
}
