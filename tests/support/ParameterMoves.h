#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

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
