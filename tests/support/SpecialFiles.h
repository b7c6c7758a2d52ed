#pragma once

#include <juce_core/juce_core.h>

// FIFOs and symbolic links, which JUCE cannot make, made with the system's own
// tools (mkfifo, ln, stat). On Linux only: under Wine a Windows program that
// starts a Linux program through JUCE, which hands it the program's own
// handles, never sees it end nor gets what it prints, so the Windows run puts
// such files in place from the Linux side (tests/plugin/windows).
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

// What lies at the file's place, as stat names it ("regular file", "fifo",
// "character special file", "directory", "symbolic link"), its links followed
// unless asked otherwise; empty when nothing lies there.
inline juce::String typeOf (const juce::File& file, bool followLinks = true)
{
    const auto path = file.getFullPathName();
    const auto type = run ("stat", followLinks ? juce::StringArray { "-L", "-c", "%F", path } : juce::StringArray { "-c", "%F", path });
    return type.startsWith ("stat:") ? juce::String() : type;
}

// Each makes its file at a free place: true when it lies there afterwards.
inline bool makeFifo (const juce::File& file)
{
    run ("mkfifo", { file.getFullPathName() });
    return typeOf (file) == "fifo";
}

inline bool makeLink (const juce::File& link, const juce::String& target)
{
    run ("ln", { "-s", target, link.getFullPathName() });
    return typeOf (link, false) == "symbolic link";
}
}
