#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// The message loop in tests, which stand in for a host's: posted calls, modal
// callbacks, timers and window events arrive only while it runs.

// Runs the message loop for some milliseconds.
inline void runMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Runs the message loop until the condition holds, or gives up after the
// timeout (a slow machine or a sanitizer build may take long to deliver).
// Returns whether the condition holds, as soon as it does: the loop runs one
// pass at a time, which waits a millisecond only when nothing is pending.
inline bool waitUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        runMessageLoop (0);
    }

    return true;
}

// Runs the message loop until every call posted before this one has run,
// however long a loaded machine takes to get to them, and returns as soon as
// they have: a program that runs the loop between steps of its own, as a host
// does between one call into the plug-in and the next, loses no time in it.
inline bool runPostedCalls (int timeoutMilliseconds = 10000)
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached]
                                     { *reached = true; });
    return waitUntil ([reached]
                      { return *reached; },
                      timeoutMilliseconds);
}
