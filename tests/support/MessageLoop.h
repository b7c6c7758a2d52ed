#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// The message loop in tests, which stand in for a host's: posted calls, modal
// callbacks, timers and window events arrive only while it runs.

// Runs the message loop for some milliseconds.
inline void runMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Runs the message loop until the condition holds, or gives up after the
// timeout (a slow machine or a sanitizer build may take long to deliver).
// Returns whether the condition holds.
inline bool waitUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        runMessageLoop (5);
    }

    return true;
}
