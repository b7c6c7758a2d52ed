#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

// A test binary that uses headless windows runs without a display even under
// a virtual one: JUCE would hand the X server the window 0 of a headless peer
// (to show the mouse cursor), and outside a JUCE application an X error ends
// the process. The display is named as one that cannot exist: without a name
// JUCE would try the display :0, which may well be running.
inline const bool displayHiddenFromHeadlessWindows = []
{
    setenv ("DISPLAY", ":-1", 1);
    return true;
}();

// A top-level component on the desktop without a native window: its peer
// delivers mouse events and keyboard focus as a real window would, without a
// display. Add it with addToDesktop (0) and make it visible.
class HeadlessWindow : public juce::Component
{
public:
    // A press and a release as the window system delivers them, so that mouse
    // listeners see them too.
    void click (juce::Point<float> position)
    {
        const auto time = juce::Time::currentTimeMillis();
        send (position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), time);
        send (position, juce::ModifierKeys(), time + 1);
    }

private:
    class Peer : public juce::ComponentPeer
    {
    public:
        Peer (juce::Component& c, int styleFlags) : juce::ComponentPeer (c, styleFlags) {}

        void* getNativeHandle() const override { return nullptr; }
        void setVisible (bool) override {}
        void setTitle (const juce::String&) override {}
        void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
        juce::Rectangle<int> getBounds() const override { return bounds; }
        juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
        void setMinimised (bool) override {}
        bool isMinimised() const override { return false; }
        void setFullScreen (bool) override {}
        bool isFullScreen() const override { return false; }
        void setIcon (const juce::Image&) override {}
        bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
        OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
        juce::BorderSize<int> getFrameSize() const override { return {}; }
        bool setAlwaysOnTop (bool) override { return true; }
        void toFront (bool) override {}
        void toBehind (juce::ComponentPeer*) override {}
        bool isFocused() const override { return true; }
        void grabFocus() override {}
        void repaint (const juce::Rectangle<int>&) override {}
        void performAnyPendingRepaintsNow() override {}
        void setAlpha (float) override {}
        juce::StringArray getAvailableRenderingEngines() override { return {}; }
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

    private:
        juce::Rectangle<int> bounds;
    };

    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override { return new Peer (*this, styleFlags); }

    void send (juce::Point<float> position, juce::ModifierKeys keys, juce::int64 time)
    {
        getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, keys,
                                     juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }
};
