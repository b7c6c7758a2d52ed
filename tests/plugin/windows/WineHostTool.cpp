// The test host as a program of its own, for the Windows run: the Linux tests
// start it under Wine to make the crossing runs through the Windows module, and
// to use the module's window through the X server.
//
//   wine_host_tool render CASE FILE       a golden case's output, as raw 32-bit floats
//   wine_host_tool save-session FILE      a saved session, as the host keeps it
//   wine_host_tool restore-session FILE SHOWN
//                                         what a new instance shows after restoring it
//   wine_host_tool window                 the window, open until the program is ended,
//                                         with the compressor switch's gestures
//
// It ends with 0 once it has done what it was asked; the window's events go to
// its standard output, one line each.

#include "tests/plugin/vst3/HostWindow.h"
#include "tests/plugin/vst3/Vst3TestHost.h"
#include "tests/plugin/vst3/WindowPlaces.h"
#include "tests/plugin/windows/CrossingRuns.h"

#include "processor/ParameterIds.h"
#include "processor/TolmStripProcessor.h"
#include "tests/support/GestureRecorder.h"
#include "tests/support/GuiSession.h"

#include <windows.h>

#include <iostream>

namespace
{
constexpr int windowTickMilliseconds = 20;

void print (const juce::String& line)
{
    std::cout << line << std::endl;
}

// The window of a hosted instance, and the host's view of its compressor
// switch. Wine 8 leaves out the display's vertical-blank wait that JUCE 7 on
// Windows paints by, so under Wine a JUCE window paints only when Windows asks
// it to: each tick the host asks every window of its thread, its own and the
// plug-in's (the plug-in's window and its menus), to paint what has changed.
class WindowSession : private juce::Timer
{
public:
    explicit WindowSession (juce::AudioPluginInstance& hosted)
        : instance (hosted),
          compressor (*instance.getParameters()[TolmStripProcessor().apvts.getParameter (ParameterIds::compOn)->getParameterIndex()]),
          window (instance, windowPlaces::windowPosition)
    {
        print ("window " + juce::String (window.hasView() ? "open" : "missing"));
        startTimer (windowTickMilliseconds);
    }

private:
    void timerCallback() override
    {
        for (; reported < compressor.events.size(); ++reported)
            print ("compOn " + compressor.events[reported]);

        EnumThreadWindows (
            GetCurrentThreadId(), [] (HWND handle, LPARAM) -> BOOL
            {
                               RedrawWindow (handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                               return TRUE; },
            0);
    }

    juce::AudioPluginInstance& instance;
    GestureRecorder compressor;
    HostWindow window;
    int reported = 0;
};

int render (int index, const juce::File& file)
{
    const auto output = crossing::renderGoldenCase (index);
    return ! output.empty() && file.replaceWithData (output.data(), output.size() * sizeof (float)) ? 0 : 1;
}

int saveSession (const juce::File& file)
{
    const auto session = crossing::savedSession();
    return session.getSize() > 0 && file.replaceWithData (session.getData(), session.getSize()) ? 0 : 1;
}

int restoreSession (const juce::File& file, const juce::File& shownFile)
{
    juce::MemoryBlock session;

    if (! file.loadFileAsData (session))
        return 1;

    const auto shown = crossing::restoredSession (session);
    return ! shown.isEmpty() && shownFile.replaceWithText (shown.joinIntoString ("\n"), false, false, "\n") ? 0 : 1;
}

int showWindow()
{
    auto instance = vst3host::createInstance();

    if (instance == nullptr)
    {
        print ("no instance: " + vst3host::loadFailure());
        return 1;
    }

    const WindowSession session (*instance);
    juce::MessageManager::getInstance()->runDispatchLoop();
    return 0;
}
}

int main (int argc, char** argv)
{
    GuiSession session;
    const juce::StringArray arguments (argv + 1, argc - 1);
    const auto& command = arguments[0];

    if (command == "render" && arguments.size() == 3)
        return render (arguments[1].getIntValue(), juce::File (arguments[2]));

    if (command == "save-session" && arguments.size() == 2)
        return saveSession (juce::File (arguments[1]));

    if (command == "restore-session" && arguments.size() == 3)
        return restoreSession (juce::File (arguments[1]), juce::File (arguments[2]));

    if (command == "window" && arguments.size() == 1)
        return showWindow();

    print ("usage: wine_host_tool render CASE FILE | save-session FILE | restore-session FILE SHOWN | window");
    return 2;
}
