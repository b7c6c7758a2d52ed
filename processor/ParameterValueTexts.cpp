/*
 * Formats parameter and meter values as the texts the host shows.
 */
#include "processor/ParameterValueTexts.h"

#include <algorithm>
#include <cmath>

juce::String formatParameterValue (float value, int)
{
    return juce::String (value, 2);
}

juce::String formatGainReduction (float value, int)
{
    // A value of 0.5 reads as 20·log10(0.5), about -6.0 dB. Any value from 0.9999 upwards shows
    // the fixed text -99.0 dB.
    const auto db = value >= 0.9999f ? -99.0f : 20.0f * std::log10 (std::max (1.0f - value, 0.0001f));
    return juce::String (db, 1) + " dB";
}

juce::String formatMeterLevel (float value, int)
{
    return juce::String (value * 60.0f - 60.0f, 1) + " dB";
}
