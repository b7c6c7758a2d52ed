/*
 * Drives the X server through its own Xlib connection: it lists and locates top-level windows,
 * sends pointer and key events through XTest, and reads pixels back from the root window. Each
 * input call ends in settle, which syncs the connection and runs the message loop, so the test's
 * windows have handled an event before the next step. steadyCapture retakes capture's pictures
 * until two in a row match. menuItems uses such an unlit picture as the baseline for litItems,
 * which walks the pointer down a menu and marks the rows that change colour around it.
 */
#include "tests/plugin/vst3/XScreen.h"

#include <algorithm>
#include <cstring>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
// How long the windows get to handle one input event, and the steps of a drag.
constexpr int settleMilliseconds = 20;
constexpr int dragSteps = 12;

// How a menu is walked: the pointer's distance from the menu's edges, its
// step down the menu and the time the menu gets to light the item under it.
constexpr int menuEdgeInset = 4;
constexpr int menuScanStep = 5;
constexpr int menuRepaintMilliseconds = 20;
// menuScanAttempts bounds menuItems' retries; steadyAttempts bounds steadyCapture to 100 rounds of
// menuRepaintMilliseconds each.
constexpr int menuScanAttempts = 3;
constexpr int steadyAttempts = 100;

// Each row is compared through its own line pointer over width times pixelStride bytes, so any
// padding past a line's pixels is ignored. Both images come from capture of one area, so their
// sizes and formats match.
bool sameImages (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData one (a, juce::Image::BitmapData::readOnly), two (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (one.getLinePointer (y), two.getLinePointer (y), (size_t) (a.getWidth() * one.pixelStride)) != 0)
            return false;

    return true;
}
}

// XOpenDisplay with null uses the DISPLAY environment variable and returns null on failure, which
// isOpen reports.
XScreen::XScreen()
    : display (XOpenDisplay (nullptr))
{
}

XScreen::~XScreen()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

std::vector<XScreen::WindowId> XScreen::shownWindows() const
{
    std::vector<WindowId> shown;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;

    // Only the root's direct children are listed; a failed query gives an empty list.
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return shown;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;

        // Only IsViewable counts, so unmapped windows and those with an unmapped ancestor are left
        // out.
        if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            shown.push_back (children[i]);
    }

    if (children != nullptr)
        XFree (children);

    return shown;
}

juce::Rectangle<int> XScreen::bounds (WindowId window) const
{
    XWindowAttributes attributes;

    // A window that is gone or not viewable gives an empty rectangle.
    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return {};

    int x = 0, y = 0;
    ::Window child = 0;
    // The attributes give a position relative to the parent, so the origin is translated into root
    // coordinates.
    XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child);
    return { x, y, attributes.width, attributes.height };
}

void XScreen::raise (WindowId window)
{
    XRaiseWindow (display, window);
    settle();
}

void XScreen::moveTo (juce::Point<int> position)
{
    // Motion goes to absolute coordinates on the default screen.
    XTestFakeMotionEvent (display, DefaultScreen (display), position.x, position.y, CurrentTime);
    settle();
}

void XScreen::press (int button)
{
    XTestFakeButtonEvent (display, (unsigned int) button, True, CurrentTime);
    settle();
}

void XScreen::release (int button)
{
    XTestFakeButtonEvent (display, (unsigned int) button, False, CurrentTime);
    settle();
}

void XScreen::click (juce::Point<int> position, int button)
{
    moveTo (position);
    press (button);
    release (button);
}

void XScreen::drag (juce::Point<int> from, juce::Point<int> to)
{
    moveTo (from);
    press (1);

    // Integer division yields each point; for example, from (0,0) to (100,50), step 1 is (8,4),
    // and step 12 lands exactly on to.
    for (int step = 1; step <= dragSteps; ++step)
        moveTo (from + (to - from) * step / dragSteps);

    release (1);
}

void XScreen::type (const juce::String& text)
{
    for (auto c : text)
    {
        // The assertion limits text to characters whose X key name is the character itself, plus
        // the blank, sent as "space"; capitals would need Shift.
        jassert (c == ' ' || juce::CharacterFunctions::isDigit (c) || juce::CharacterFunctions::isLowerCase (c));
        pressKey (c == ' ' ? "space" : juce::String::charToString (c).toRawUTF8());
    }
}

void XScreen::pressKey (const char* keyName)
{
    fakeKey (keyName, true);
    fakeKey (keyName, false);
}

void XScreen::fakeKey (const char* keyName, bool down)
{
    // An unknown name or a keysym with no key on the keyboard gives keycode 0, which the assertion
    // catches.
    const auto keyCode = XKeysymToKeycode (display, XStringToKeysym (keyName));
    jassert (keyCode != 0);
    XTestFakeKeyEvent (display, keyCode, down ? True : False, CurrentTime);
    settle();
}

void XScreen::settle()
{
    // XSync waits until the server has processed every request sent, so the fake event is
    // delivered before the message loop runs.
    XSync (display, False);
    runMessageLoop (settleMilliseconds);
}

juce::Image XScreen::capture (juce::Rectangle<int> area) const
{
    // The picture starts cleared, so a failed XGetImage returns a blank image of the requested
    // size.
    juce::Image picture (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    auto* pixels = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                              (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);

    if (pixels == nullptr)
        return picture;

    // The test servers are true-colour, 8 bits to each of red, green and blue.
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto value = XGetPixel (pixels, x, y);
            // Red comes from bits 16 to 23, green from 8 to 15 and blue from 0 to 7 of each pixel;
            // the casts keep the low byte.
            picture.setPixelAt (x, y, juce::Colour ((juce::uint8) (value >> 16), (juce::uint8) (value >> 8), (juce::uint8) value));
        }

    XDestroyImage (pixels);
    return picture;
}

XScreen::WindowId XScreen::newWindow (const std::vector<WindowId>& known, int timeoutMilliseconds) const
{
    WindowId found = 0;
    // When several unknown windows are shown, the last one listed is kept.
    waitUntil ([&]
               {
                   for (auto window : shownWindows())
                       if (std::find (known.begin(), known.end(), window) == known.end())
                           found = window;

                   return found != 0; },
               timeoutMilliseconds);
    return found;
}

std::vector<juce::Rectangle<int>> XScreen::menuItems (WindowId menu)
{
    const auto area = bounds (menu);
    std::vector<juce::Rectangle<int>> items;

    // A menu that had not drawn itself yet when it was taken unlit differs
    // everywhere, its outer edge too, which never lights up: then again.
    for (int attempt = 0; attempt < menuScanAttempts; ++attempt)
    {
        // The left edge: a pointer there never seems to be on its way to a
        // sub-menu on the right, so the item under it is the one that lights up.
        moveTo ({ area.getX() + menuEdgeInset, area.getY() });
        // The unlit picture is taken with the pointer on the menu's top edge, above every probed
        // row.
        items = litItems (area, steadyCapture (area));

        // The loop stops unless the first item found starts on the menu's top edge. That case
        // means the whole picture differed because the menu had not drawn yet, so the scan is
        // repeated, up to menuScanAttempts times.
        if (items.empty() || items.front().getY() > area.getY())
            break;
    }

    return items;
}

std::vector<juce::Rectangle<int>> XScreen::litItems (juce::Rectangle<int> area, const juce::Image& unlit)
{
    std::vector<juce::Rectangle<int>> items;

    const auto rowChanged = [&] (const juce::Image& now, int row)
    {
        for (int column = 0; column < area.getWidth(); ++column)
            if (now.getPixelAt (column, row) != unlit.getPixelAt (column, row))
                return true;

        return false;
    };

    // Rows within menuEdgeInset of the top and bottom are not probed; between probes, menuScanStep
    // rows are skipped.
    for (int row = menuEdgeInset; row < area.getHeight() - menuEdgeInset;)
    {
        moveTo ({ area.getX() + menuEdgeInset, area.getY() + row });
        runMessageLoop (menuRepaintMilliseconds);
        const auto now = capture (area);

        // Only the probed row is compared against the unlit picture.
        if (! rowChanged (now, row))
        {
            row += menuScanStep;
            continue;
        }

        auto top = row, bottom = row;

        // From a changed row, the item grows up and down while the neighbouring rows also differ.
        // For example, with the pointer on row 24 of an item lit over rows 20 to 39, top ends at
        // 20, bottom at 39, and the scan resumes at row 44.
        while (top > 0 && rowChanged (now, top - 1))
            --top;

        while (bottom + 1 < area.getHeight() && rowChanged (now, bottom + 1))
            ++bottom;

        // Each item spans the menu's full width, in screen coordinates.
        items.push_back ({ area.getX(), area.getY() + top, area.getWidth(), bottom - top + 1 });
        row = bottom + menuScanStep;
    }

    return items;
}

juce::Image XScreen::steadyCapture (juce::Rectangle<int> area) const
{
    auto picture = capture (area);

    for (int attempt = 0; attempt < steadyAttempts; ++attempt)
    {
        runMessageLoop (menuRepaintMilliseconds);
        auto next = capture (area);

        // The loop stops at the first retake identical to the previous one; after steadyAttempts
        // retakes, the latest picture is returned.
        if (sameImages (next, picture))
            break;

        picture = next;
    }

    return picture;
}
