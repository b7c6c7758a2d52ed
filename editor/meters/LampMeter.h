#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace norvtolm
{
// A horizontal row of lamps that shows a gain reduction in dB, with a label
// column on the left and a dB scale under the lamps. The owner sets the
// colour, range and label and passes in the level on each refresh.
//
// Message thread only.
class LampMeter : public juce::Component
{
public:
    // Shows a gain reduction of |db|, less than 0.5 dB as none. Repaints only
    // when the level moves by more than 0.04 dB or returns to none, so the
    // owner can pass the level on every refresh without redrawing an idle row.
    void setLevel (float db);

    void paint (juce::Graphics& g) override;

    float level = 0.0f;                     // gain reduction shown, dB (a magnitude); set through setLevel
    float rangeDb = 20.0f;                  // gain reduction that lights every lamp
    juce::Colour lampColour { 0xffe23a2e }; // colour of a lit lamp
    int lampCount = 10;
    juce::String label; // text of the label column; none when empty

private:
    void paintLamp (juce::Graphics& g, juce::Point<float> centre, float radius, bool lit) const;
    void paintScale (juce::Graphics& g, float left, float rowWidth, float rowHeight) const;

    JUCE_LEAK_DETECTOR (LampMeter)
};
}
