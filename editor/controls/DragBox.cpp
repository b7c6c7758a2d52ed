/*
 * Fills the box with the held component and turns off the component's clicks, so they reach the
 * box.
 */
#include "editor/controls/DragBox.h"

namespace norvtolm
{
DragBox::DragBox (juce::Component& contentToHold)
    : content (&contentToHold)
{
    addAndMakeVisible (contentToHold);
    contentToHold.setInterceptsMouseClicks (false, false);
}

void DragBox::resized()
{
    content->setBounds (getLocalBounds());
}
}
