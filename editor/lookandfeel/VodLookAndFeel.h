#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace norvsum
{
// The look of the channel fader: a dark slot over the fader's full height,
// dB tick pairs beside it and a cream cap with grip lines at the value.
//
// Two slider properties shape the cap: "capWidthMult" scales its width
// (1 when absent), and "insetCapTravel" keeps it wholly inside the slider
// (otherwise its centre runs from the bottom edge to the top edge).
//
// Only vertical sliders are drawn this way; others get the base look.
class VodLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};
}
