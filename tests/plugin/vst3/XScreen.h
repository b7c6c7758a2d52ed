#pragma once

#include "tests/support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The X server the test's windows are on, seen and driven from outside as a
// user does: which top-level windows are shown and where, real pointer and
// key events through the XTest extension, and screenshots. It keeps its own
// connection, apart from the ones of the two JUCE copies in the process (the
// host's and the plug-in's), so nothing here goes through either.
//
// Every input call returns after the server has taken the event and the
// message loop has run for a moment, so that the windows have seen it.
class XScreen
{
public:
    using WindowId = unsigned long;

    XScreen();
    ~XScreen();

    bool isOpen() const noexcept { return display != nullptr; }

    // The top-level windows that are mapped now.
    std::vector<WindowId> shownWindows() const;

    // A window's area in screen coordinates; empty when it is not shown.
    juce::Rectangle<int> bounds (WindowId) const;

    // Puts a top-level window above every other one.
    void raise (WindowId);

    void moveTo (juce::Point<int> screenPosition);
    void click (juce::Point<int> screenPosition, int button = 1);
    // A left-button drag in small steps, as a hand moves.
    void drag (juce::Point<int> from, juce::Point<int> to);

    // Types lower-case letters, digits and blanks.
    void type (const juce::String& text);
    // Presses and releases a key given by its X key name ("Return", "a").
    void pressKey (const char* keyName);

    // The screen's pixels in an area.
    juce::Image capture (juce::Rectangle<int> screenArea) const;
    // The same once the area has stopped changing: a window just shown may
    // not have drawn itself yet.
    juce::Image steadyCapture (juce::Rectangle<int> screenArea) const;

    // Waits for a top-level window that is not among the known ones to be
    // shown, and returns it; 0 when none was shown in time.
    WindowId newWindow (const std::vector<WindowId>& known, int timeoutMilliseconds = 10000) const;

    // The items of a pop-up menu window that light up under the pointer, top
    // to bottom, in screen coordinates. The pointer walks down the window, and
    // the rows that change colour around it are the item under it; headers,
    // separators and disabled items do not light up.
    std::vector<juce::Rectangle<int>> menuItems (WindowId menu);

private:
    void press (int button);
    void release (int button);
    void fakeKey (const char* keyName, bool down);
    // The items that light up as the pointer walks down a menu's area, found
    // against a picture of the menu with none lit.
    std::vector<juce::Rectangle<int>> litItems (juce::Rectangle<int> menuArea, const juce::Image& unlit);
    void settle();

    struct _XDisplay* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XScreen)
};
