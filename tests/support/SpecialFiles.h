#pragma once

#include <juce_core/juce_core.h>

// FIFOs and symbolic links, which JUCE cannot make, made with the system's own
// tools (mkfifo, ln, stat) on the file's Linux path. Under Wine the Windows
// test programs start the same Linux tools, as Wine starts a Linux program as
// it starts a Windows one, and Wine's winepath gives the Linux path; on a real
// Windows machine there are no such tools, and nothing is made.
namespace specialfiles
{
inline juce::String linuxPathOf (const juce::File& file)
{
#if JUCE_WINDOWS
    juce::ChildProcess winepath;
    return winepath.start (juce::StringArray { "winepath", "-u", file.getFullPathName() }) ? winepath.readAllProcessOutput().trim() : juce::String();
#else
    return file.getFullPathName();
#endif
}

// What the Linux tool of that name prints, once it has ended; empty when it
// could not be started.
inline juce::String run (const char* tool, const juce::StringArray& arguments)
{
#if JUCE_WINDOWS
    juce::StringArray command { "Z:\\usr\\bin\\" + juce::String (tool) };
#else
    juce::StringArray command { "/usr/bin/" + juce::String (tool) };
#endif
    command.addArray (arguments);
    juce::ChildProcess process;
    return process.start (command) ? process.readAllProcessOutput().trim() : juce::String();
}

// What lies at the file's place, as stat names it ("regular file", "fifo",
// "character special file", "directory", "symbolic link"), its links followed
// unless asked otherwise; empty when nothing lies there.
inline juce::String typeOf (const juce::File& file, bool followLinks = true)
{
    const auto path = linuxPathOf (file);

    if (path.isEmpty())
        return {};

    const auto type = run ("stat", followLinks ? juce::StringArray { "-L", "-c", "%F", path } : juce::StringArray { "-c", "%F", path });
    return type.startsWith ("stat:") ? juce::String() : type;
}

// Each makes its file at a free place: true when it lies there afterwards.
inline bool makeFifo (const juce::File& file)
{
    run ("mkfifo", { linuxPathOf (file) });
    return typeOf (file) == "fifo";
}

inline bool makeLink (const juce::File& link, const juce::String& linuxTarget)
{
    run ("ln", { "-s", linuxTarget, linuxPathOf (link) });
    return typeOf (link, false) == "symbolic link";
}
}
