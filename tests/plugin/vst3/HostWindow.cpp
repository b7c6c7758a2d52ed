#include "tests/plugin/vst3/HostWindow.h"

#include "tests/support/MessageLoop.h"

namespace
{
// Rounds of the loop before the view goes: X events still on their way when a
// round starts are read in it and answered in the next.
constexpr int closingRounds = 3;
constexpr int closingRoundMilliseconds = 20;
}

HostWindow::HostWindow (juce::AudioPluginInstance& instance, juce::Point<int> screenPosition)
    : view (instance.createEditorIfNeeded())
{
    setOpaque (true);
    setTopLeftPosition (screenPosition);

    if (view == nullptr)
        return;

    setSize (view->getWidth(), view->getHeight());
    addAndMakeVisible (*view);
    view->addComponentListener (this);
    addToDesktop (0);
    setVisible (true);
}

HostWindow::~HostWindow()
{
    if (view == nullptr)
        return;

    view->removeComponentListener (this);

    // JUCE 7's X embedding queues a call on itself for each resize of the
    // plug-in's window and does not cancel it when it goes; a window closed
    // right after a resize would crash the host. The loop runs those calls
    // first, as it does when a user closes a window: each round reads the X
    // events that have arrived and then runs every call posted so far, so that
    // a loaded machine, which gets through little of the loop in a given time,
    // still runs them all.
    setVisible (false);

    for (int round = 0; round < closingRounds; ++round)
    {
        runMessageLoop (closingRoundMilliseconds);
        runPostedCalls();
    }

    view.reset();
}

unsigned long HostWindow::windowId() const
{
    auto* peer = getPeer();
    return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

void HostWindow::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized)
        setSize (view->getWidth(), view->getHeight());
}
