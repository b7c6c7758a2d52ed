/*
 * Registers itself on construction and unregisters on destruction. It appends each value change as
 * "value" with two decimals, and each gesture start or end as "begin" or "end", to events in the
 * order they arrive.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Records the change gestures and values a parameter reports to the host.
struct GestureRecorder : public juce::AudioProcessorParameter::Listener
{
    explicit GestureRecorder (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureRecorder() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float value) override { events.add ("value " + juce::String (value, 2)); }
    void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }

    juce::AudioProcessorParameter& parameter;
    juce::StringArray events;
};
