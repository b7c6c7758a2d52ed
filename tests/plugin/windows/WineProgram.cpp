/*
 * Starts the Windows host tool under Wine through a runner that writes the tool's output to a
 * temporary file. output() reads that file back with Windows line ends turned into Linux ones.
 */
#include "tests/plugin/windows/WineProgram.h"

WineProgram::WineProgram (const juce::StringArray& arguments)
{
    juce::StringArray command { NORV_WINE_RUNNER, "--output", printed.getFile().getFullPathName(), NORV_WINE_PREFIX, NORV_WINE_HOST_TOOL };
    command.addArray (arguments);

    // A failed start leaves its reason in the output file, so output() still explains it.
    if (! process.start (command, 0))
        printed.getFile().replaceWithText ("could not start " + command.joinIntoString (" "));
}

WineProgram::~WineProgram()
{
    if (process.isRunning())
        process.kill();
}

bool WineProgram::waitForExit (int timeoutMilliseconds)
{
    return process.waitForProcessToFinish (timeoutMilliseconds);
}

juce::String WineProgram::output() const
{
    return printed.getFile().loadFileAsString().replace ("\r\n", "\n");
}

juce::String WineProgram::windowsPath (const juce::File& file)
{
    return "Z:" + file.getFullPathName().replaceCharacter ('/', '\\');
}
