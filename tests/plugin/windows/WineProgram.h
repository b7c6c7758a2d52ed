#pragma once

#include <juce_core/juce_core.h>

// The host program of the Windows build (wine_host_tool) running under Wine,
// in the Wine prefix of the Windows run, as the Linux side of that run starts
// it. What it prints, and what Wine prints about it (a module that did not
// load, no X server), goes to a file, read as it grows.
class WineProgram
{
public:
    explicit WineProgram (const juce::StringArray& arguments);

    // Ends the program if it still runs.
    ~WineProgram();

    // Waits for the program to end by itself; false when it did not in time.
    bool waitForExit (int timeoutMilliseconds = 300000);
    juce::uint32 exitCode() const { return process.getExitCode(); }

    // Everything printed so far, its lines ended as on Linux.
    juce::String output() const;

    // A path as the Windows program sees it: Wine shows the Linux file system as drive Z:.
    static juce::String windowsPath (const juce::File& file);

private:
    juce::TemporaryFile printed;
    juce::ChildProcess process;
};
