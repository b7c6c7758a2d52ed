#pragma once

#include <juce_core/juce_core.h>

// FIFOs, which JUCE cannot make, made with the system's own tools (mkfifo,
// stat), and symbolic links, which JUCE makes. On Linux only: under Wine a
// Windows program that starts a Linux program through JUCE, which hands it the
// program's own handles, never sees it end nor gets what it prints, so the
// Windows run puts such files in place from the Linux side (tests/plugin/windows).
namespace specialfiles
{
// What the tool of that name prints, once it has ended.
inline juce::String run (const char* tool, const juce::StringArray& arguments)
{
    juce::StringArray command { "/usr/bin/" + juce::String (tool) };
    command.addArray (arguments);
    juce::ChildProcess process;
    return process.start (command) ? process.readAllProcessOutput().trim() : juce::String();
}

// Each makes its file at a free place: true when it lies there afterwards.
inline bool makeFifo (const juce::File& file)
{
    run ("mkfifo", { file.getFullPathName() });
    return run ("stat", { "-c", "%F", file.getFullPathName() }) == "fifo";
}

inline bool makeLink (const juce::File& link, const juce::String& target)
{
    return juce::File::createSymbolicLink (link, target, false) && link.isSymbolicLink();
}
}
