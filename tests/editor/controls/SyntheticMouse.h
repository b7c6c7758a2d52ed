#pragma once

#include "tests/support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Mouse gestures for tests, handed straight to one component's mouse handlers
// as its parent would, without a window.
class SyntheticMouse
{
public:
    explicit SyntheticMouse (juce::Component& targetComponent) : target (targetComponent) {}

    void press (juce::Point<float> position, juce::ModifierKeys keys = {})
    {
        downPosition = position;
        downTime = nextTime();
        modifiers = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
        target.mouseDown (event (position, downTime, 1, false));
    }

    void dragTo (juce::Point<float> position)
    {
        target.mouseDrag (event (position, nextTime(), 1, true));
    }

    void release (juce::Point<float> position)
    {
        modifiers = modifiers.withoutMouseButtons();
        target.mouseUp (event (position, nextTime(), 1, position != downPosition));
    }

    void click (juce::Point<float> position, juce::ModifierKeys keys = {})
    {
        press (position, keys);
        release (position);
    }

    // Two clicks; JUCE reports the double-click after the second release.
    void doubleClick (juce::Point<float> position)
    {
        click (position);
        click (position);
        target.mouseDoubleClick (event (position, downTime, 2, false));
    }

    // Positive steps turn the wheel upward (away from the user).
    void wheel (juce::Point<float> position, float steps)
    {
        modifiers = {};
        juce::MouseWheelDetails details {};
        details.deltaY = steps;
        target.mouseWheelMove (event (position, nextTime(), 0, false), details);
    }

private:
    juce::MouseEvent event (juce::Point<float> position, juce::Time time, int clicks, bool dragged) const
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &target, &target, time, downPosition, downTime,
                 clicks, dragged };
    }

    // Every event gets its own time: JUCE ignores a repeated wheel event.
    juce::Time nextTime()
    {
        return juce::Time (juce::Time::currentTimeMillis() + ++eventCount);
    }

    juce::Component& target;
    juce::Point<float> downPosition;
    juce::Time downTime;
    juce::ModifierKeys modifiers;
    juce::int64 eventCount = 0;
};
