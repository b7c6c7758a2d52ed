#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace norvtolm
{
// The slider of every knob and of the fader. On top of juce::Slider it offers
// an inline text entry on double-click (where "2k5" means 2500), an Alt-click
// that toggles between a given value (the parameter's default) and the value
// before it, and an inverted vertical drag and wheel direction.
//
// The owner configures everything else (style, range, look-and-feel,
// attachment) as for any juce::Slider. Message thread only.
class ValueEntrySlider : public juce::Slider
{
public:
    ValueEntrySlider();
    ~ValueEntrySlider() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    // Closes an open value entry; with apply set, its text becomes the value.
    void commitEntry (bool apply);

    // Ends a drag still in progress, so that the host sees its gesture end.
    // The owner calls it before it releases the slider's parameter attachment.
    void endDrag();
    // Unregisters and destroys the listener that commits on a press elsewhere.
    void removeDismissListener();
    // The entry's Return and focus-loss callback, and its Escape callback.
    void commitValueEntry();
    void cancelValueEntry();

    // Mirror the vertical mouse position and the wheel direction, so that an
    // upward drag lowers the value.
    bool invertY = false;
    // Alt-clicks toggle between toggleValue and the value before.
    bool altToggle = false;

private:
    class DismissListener;

    bool altToggled = false;

public:
    double toggleValue = 0.0;

private:
    double savedValue = 0.0;
    std::unique_ptr<juce::TextEditor> valueEntry;
    std::unique_ptr<DismissListener> dismissListener;
    juce::WeakReference<juce::Component> entryRoot;

    juce::MouseEvent mirrored (const juce::MouseEvent& e) const;
    void toggleToOrFromDefault();
    void openValueEntry (juce::Component& parent);
    void listenForPressesElsewhere();
    juce::String closeValueEntry();
    void setValueAsGesture (double newValue);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueEntrySlider)
};
}
