#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace norvtolm
{
// Holds a meter so that the window can place it like any other element. The
// box sizes the meter to itself and takes the clicks that land on it, so none
// reach the meter.
class DragBox : public juce::Component
{
public:
    // The content is not owned; it must outlive the box.
    explicit DragBox (juce::Component& contentToHold);

    void resized() override;

    juce::Component* const content;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragBox)
};
}
