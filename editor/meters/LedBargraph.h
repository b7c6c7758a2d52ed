#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>

namespace norvsum
{
// Where a level in dB sits on the meter scale: 0 at -100 dB, then 0.2 per
// step through -40, -20, -10, 0 and +10 dB (1.0), and on above +10 dB at the
// slope of the last step. Callers limit the result to the column.
float dbToMeterPosition (float db);

// The vertical output bargraph: a dB scale, a glowing column, a peak-hold line
// and an optional glass overlay. It animates itself on its own 33 ms timer;
// the owner only writes the level to show.
//
// Message thread only.
class LedBargraph : public juce::Component,
                    public juce::Timer
{
public:
    LedBargraph();

    // One animation step: an instant rise, a fall by 18 % of the remaining
    // distance, and the peak hold. It repaints only what the step changes (the
    // window is open for hours, at 30 ticks a second): the lit part of the
    // column and the peak line, before and after, or nothing when they stand.
    void timerCallback() override;

    void paint (juce::Graphics& g) override;

    bool glass = false;       // draw the glass overlay
    float targetDb = -100.0f; // level to show in dB, written by the owner (-100..10)
    float shownDb = -100.0f;  // level drawn, after the ballistics
    float peakDb = -100.0f;   // held peak
    int holdTicks = 0;        // ticks before the held peak starts to fall

private:
    // The levels of the last repaint a tick asked for.
    float repaintedShownDb = std::numeric_limits<float>::quiet_NaN();
    float repaintedPeakDb = std::numeric_limits<float>::quiet_NaN();

public:
private:
    struct Reach
    {
        juce::Rectangle<float> column, peak;
    };

    juce::Rectangle<float> columnBounds() const;
    Reach reachOf (float levelDb, float peakLevelDb) const;
    static juce::Rectangle<float> peakLineBounds (juce::Rectangle<float> column, float peakLevelDb);
    void paintScale (juce::Graphics& g, float scaleWidth) const;
    void paintLitColumn (juce::Graphics& g, juce::Rectangle<float> column, float position) const;
    void paintPeakLine (juce::Graphics& g, juce::Rectangle<float> line) const;
    void paintGlass (juce::Graphics& g) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LedBargraph)
};
}
