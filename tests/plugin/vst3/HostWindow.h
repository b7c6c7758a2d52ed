#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A DAW's window around a hosted plug-in's view: a top-level window that holds
// the view at its top left corner and takes the view's size whenever the
// plug-in resizes it. Closing it (destroying it) deletes the view, as a DAW
// does when the user closes the plug-in's window.
class HostWindow : public juce::Component,
                   private juce::ComponentListener
{
public:
    HostWindow (juce::AudioPluginInstance& instance, juce::Point<int> screenPosition);
    ~HostWindow() override;

    bool hasView() const noexcept { return view != nullptr; }

    // The window's X window, for finding it on the screen.
    unsigned long windowId() const;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    std::unique_ptr<juce::AudioProcessorEditor> view;

    JUCE_DECLARE_NON_COPYABLE (HostWindow)
};
