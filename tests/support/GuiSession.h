#pragma once

#include <juce_events/juce_events.h>

#include <memory>

// A test or benchmark program's JUCE session. Programs of this kind run many
// at once on one machine, and none may read or write the real user's files:
// the per-user folders (~/.config on Linux) point at a fresh temporary folder
// for as long as the session lives. On Linux, X is set up as JUCE sets it up
// for a GUI application, so that the program can open windows.
class GuiSession
{
public:
    GuiSession();
    ~GuiSession();

private:
    juce::File home;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;

    JUCE_DECLARE_NON_COPYABLE (GuiSession)
};
