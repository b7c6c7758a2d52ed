#pragma once

#include <juce_core/juce_core.h>

// The texts of the parameters' values as the host shows them; the maximum
// length argument is ignored.
juce::String formatParameterValue (float value, int maximumLength);
juce::String formatGainReduction (float value, int maximumLength);
juce::String formatMeterLevel (float value, int maximumLength);
