#pragma once

#include "editor/controls/ValueEntrySlider.h"

namespace norvtolm
{
// The channel fader: a press moves it only when it lands on the fader cap (or
// within 8 pixels of it), so that a stray click on the slot never makes the
// level jump. A drag from the cap keeps the cap under the pointer. A
// double-click anywhere opens the value entry, and the wheel moves the fader
// from anywhere on it.
class TolmFader : public ValueEntrySlider
{
public:
    TolmFader() = default;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void resized() override;

    // The height of the cap the fader's look-and-feel draws.
    float capHeight() const;
    // How far the cap's top edge moves from one end of the range to the
    // other: the cap travels inside the fader's height.
    float capTravel() const;
    // The cap's centre, measured from the fader's top, when the fader stands
    // at the given value.
    float capCentreY (double value);

    // The current press landed on the cap; drags and the release act only then.
    bool capGrabbed = false;

private:
    bool isOnCap (float y);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TolmFader)
};
}
