#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#if JUCE_LINUX
    #include <X11/Xlib.h>

namespace
{
// A GUI application has JUCE set up X for threads and ignore X errors; a test
// program is not one, and the first error (JUCE 7 sends some on a bare X
// server) would end it. This does the same here.
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

void setUpXAsAGuiApplicationDoes()
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);
}
}
#endif

// Test entry point for code that needs JUCE's message manager. It also points
// the per-user settings folder at a fresh temporary folder, so that no test
// ever reads or writes the real user's files.
int main (int argc, char** argv)
{
    // A unique name: tests run as many processes at once, and each needs its own
    // folder. Random names alone can repeat in processes started together.
    const auto settingsRoot = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("norv-test-settings-" + juce::String ((int) getpid()) + "-" + juce::Uuid().toString());
    settingsRoot.createDirectory();
    // JUCE on Linux keeps per-user settings under the home folder (~/.config),
    // unless XDG_CONFIG_HOME names another folder.
    setenv ("HOME", settingsRoot.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");

#if JUCE_LINUX
    setUpXAsAGuiApplicationDoes();
#endif

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    settingsRoot.deleteRecursively();
    return result;
}
