#include "GuiSession.h"

#include <cstdlib>
#include <unistd.h>

#if JUCE_LINUX
    #include <X11/Xlib.h>
#endif

namespace
{
#if JUCE_LINUX
// JUCE sets X up for threads and ignores X errors only in an application of
// its own; without this the first X error (JUCE 7 sends some on a bare X
// server) would end the program.
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
#endif

void setUpXAsAGuiApplicationDoes()
{
#if JUCE_LINUX
    XInitThreads();
    XSetErrorHandler (ignoreXError);
#endif
}

// A unique name: programs start many at once, and random names alone can
// repeat in processes started together.
juce::File freshHomeFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("norv-session-" + juce::String ((int) getpid()) + "-" + juce::Uuid().toString());
    folder.createDirectory();
    return folder;
}
}

GuiSession::GuiSession()
    : home (freshHomeFolder())
{
#if JUCE_WINDOWS
    // Windows keeps per-user files in the roaming application-data folder,
    // which no environment variable moves: under Wine, each test run has a
    // Wine prefix of its own instead.
#else
    // JUCE on Linux keeps per-user files under the home folder (~/.config),
    // unless XDG_CONFIG_HOME names another folder.
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    // JUCE asks gsettings for the desktop's scale factor in a child process,
    // which it waits for 200 ms at most and then leaves running. On a busy
    // machine it outlives the program and writes dconf's cache file into the
    // home folder after the session has deleted it, making it again. The
    // in-memory settings backend answers the same defaults and writes nothing.
    setenv ("GSETTINGS_BACKEND", "memory", 1);
#endif

    setUpXAsAGuiApplicationDoes();
    juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

GuiSession::~GuiSession()
{
    juce.reset();
    home.deleteRecursively();
}
