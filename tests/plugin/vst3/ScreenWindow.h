#pragma once

#include "tests/plugin/vst3/HostWindow.h"
#include "tests/plugin/vst3/XScreen.h"

#include <memory>

// A hosted plug-in's window in the test host on the X server, opened as a DAW
// opens it and used through the screen as a user uses it: places in it are
// given in its design coordinates, and its menus are found on the screen.
class ScreenWindow
{
public:
    // Each step waits for what it brings on the screen up to the time given:
    // a program built with a sanitizer draws many times slower.
    explicit ScreenWindow (XScreen& screenToUse, int waitMillisecondsToUse = 10000)
        : screen (screenToUse), waitMilliseconds (waitMillisecondsToUse)
    {
    }

    // Opens the instance's window as a DAW does and waits until it is on the
    // screen at the size of a scale, on top of every other window; false when
    // it did not come at that size in time.
    bool open (juce::AudioPluginInstance& plugin, float scale = 1.0f);

    // Closes the window as the user does, which deletes the plug-in's view.
    void close() { window.reset(); }

    // The window's size on the screen now.
    juce::Point<int> size() const;

    // A place in the window, given in design coordinates, on the screen.
    juce::Point<int> onScreen (juce::Point<float> design) const;
    juce::Rectangle<int> onScreen (juce::Rectangle<float> design) const;

    // Right-clicks the window and returns its context menu's window.
    XScreen::WindowId openContextMenu();

    // Rests the pointer on a menu item until its sub-menu opens, and returns
    // the sub-menu's window.
    XScreen::WindowId openSubMenu (juce::Rectangle<int> item);

private:
    XScreen& screen;
    const int waitMilliseconds;
    std::unique_ptr<HostWindow> window;

    JUCE_DECLARE_NON_COPYABLE (ScreenWindow)
};
