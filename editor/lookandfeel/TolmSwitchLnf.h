#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace norvtolm
{
// The look of the panel's small pull switches: a round LED in the button's
// buttonOnColourId that glows while the switch is on. The button's text never
// shows; the panel prints the captions beside the switches.
class TolmSwitchLnf : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};
}
