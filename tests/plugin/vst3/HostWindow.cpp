#include "tests/plugin/vst3/HostWindow.h"

namespace
{
constexpr int closingMilliseconds = 50;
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
    // first, as it does when a user closes a window.
    setVisible (false);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (closingMilliseconds);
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
