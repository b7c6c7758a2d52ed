#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace norvtolm
{
// The button of every lamp button, mode button and pull switch. It paints and
// handles the mouse exactly as a TextButton does; the window gives it its text,
// toggle behaviour, look-and-feel and parameter.
class TolmButton : public juce::TextButton
{
public:
    TolmButton() : juce::TextButton (juce::String()) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TolmButton)
};
}
