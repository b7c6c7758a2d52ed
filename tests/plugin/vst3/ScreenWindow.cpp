/*
 * Opens a plug-in's window through HostWindow and reads it back from the screen. Design
 * coordinates become screen pixels using the window's current bounds. Menus are found by comparing
 * the screen's shown windows before and after a click or hover. Every method but open and close
 * dereferences window, so each needs a call to open first and no close since.
 */
#include "tests/plugin/vst3/ScreenWindow.h"

#include "tests/plugin/vst3/WindowPlaces.h"

using namespace windowPlaces;

bool ScreenWindow::open (juce::AudioPluginInstance& plugin, float scale)
{
    window = std::make_unique<HostWindow> (plugin, windowPosition);
    // The size is rounded per axis, so with scale 1.5 each dimension becomes the nearest integer
    // to 1.5 times the design one.
    const juce::Point<int> expected (juce::roundToInt (scale * designWidth), juce::roundToInt (scale * designHeight));
    const auto atSize = waitUntil ([&]
                                   { return size() == expected; },
                                   waitMilliseconds);
    // Raising happens even when the size never arrived, so a failed open still leaves the window
    // on top.
    screen.raise (window->windowId());
    return atSize;
}

juce::Point<int> ScreenWindow::size() const
{
    const auto area = screen.bounds (window->windowId());
    return { area.getWidth(), area.getHeight() };
}

juce::Point<int> ScreenWindow::onScreen (juce::Point<float> design) const
{
    const auto area = screen.bounds (window->windowId());
    // The scale comes from the width alone. At twice the design width, design point (10, 5) lands
    // at the window's position plus (20, 10).
    const auto scale = (float) area.getWidth() / (float) designWidth;
    return area.getPosition() + (design * scale).roundToInt();
}

juce::Rectangle<int> ScreenWindow::onScreen (juce::Rectangle<float> design) const
{
    return { onScreen (design.getTopLeft()), onScreen (design.getBottomRight()) };
}

XScreen::WindowId ScreenWindow::openContextMenu()
{
    // This snapshot has to be taken before the click, so that newWindow can tell the menu apart
    // from windows already shown.
    const auto before = screen.shownWindows();
    screen.click (onScreen (emptyPanel), 3);
    return screen.newWindow (before, waitMilliseconds);
}

XScreen::WindowId ScreenWindow::openSubMenu (juce::Rectangle<int> item)
{
    const auto before = screen.shownWindows();
    screen.moveTo (item.getCentre());
    return screen.newWindow (before, waitMilliseconds);
}
