#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// A stack smaller than any host gives the threads on which it hands a plug-in
// its state or opens its window (a Windows program's main thread has 1 MiB):
// a reader that descends with its input runs out of it first.
inline constexpr size_t smallStackBytes = 256 * 1024;

// Runs the step on a thread with that stack and waits for it to end. False
// when no such thread could be started.
inline bool runOnSmallStack (std::function<void()> step)
{
    class StepThread : public juce::Thread
    {
    public:
        explicit StepThread (std::function<void()> stepToRun)
            : juce::Thread ("small stack", smallStackBytes), step (std::move (stepToRun))
        {
        }

        void run() override { step(); }

    private:
        std::function<void()> step;
    };

    StepThread thread (std::move (step));

    if (! thread.startThread())
        return false;

    return thread.waitForThreadToExit (-1);
}
