#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

// Every control parameter moved away from its default, so a lost one shows.
inline void moveEveryControl (juce::AudioProcessor& processor)
{
    for (auto* p : processor.getParameters())
    {
        const auto low = p->getDefaultValue() < 0.5f;

        if (p->isDiscrete())
            p->setValueNotifyingHost (low ? 1.0f : 0.0f);
        else if (p->isAutomatable())
            p->setValueNotifyingHost (low ? 0.8f : 0.1f);
    }
}

// Moves a parameter to a plain value, as a host or a control does.
inline void setPlainValue (juce::AudioProcessorValueTreeState& state, const char* id, float value)
{
    auto* parameter = state.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The plain value of a choice parameter at one of its choices: the choice's index.
template <typename Choice>
float choiceValue (Choice choice)
{
    return static_cast<float> (static_cast<std::int32_t> (choice));
}
