#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// Fills one channel with a sine that continues from startSample, so that
// consecutive blocks join without a step.
inline void fillSine (juce::AudioBuffer<float>& buffer, int channel, float amplitude, float cyclesPerSample, int startSample = 0)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (channel, i, amplitude * std::sin (juce::MathConstants<float>::twoPi * cyclesPerSample * (float) (startSample + i)));
}
