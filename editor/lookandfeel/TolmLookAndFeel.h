#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace norvtolm
{
// The look of the panel's rotary knobs (scale ticks and arc, a dark knurled
// body and a coloured cap with a pointer) and of its push buttons (a light
// body carrying the text and a lamp strip at its right end). Each control's
// one colour comes from the control: the knob's rotarySliderFillColourId, the
// button's buttonOnColourId.
//
// A knob's scale marks come from its slider property "scaleN": the marks'
// rotary angles as numbers separated by commas. The scale arc leaves a gap
// around each of them for the printed number.
//
// Everything is drawn from the component's size and state; nothing is kept
// between calls.
class TolmLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};
}
