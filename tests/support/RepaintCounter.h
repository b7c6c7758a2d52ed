#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Counts the repaints a component asks for. A visible component hands every
// repaint to its cached image first, so installing this as the cached image
// observes them without a window or a display. Whole-component repaints and
// repaints of an area are counted apart.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    // Makes the component visible and installs a counter, which the component
    // owns from then on. The count starts at zero.
    static RepaintCounter& attachTo (juce::Component& component)
    {
        auto counter = std::make_unique<RepaintCounter>();
        auto& result = *counter;
        component.setVisible (true);
        component.setCachedComponentImage (counter.release());
        result.wholeRepaints = result.areaRepaints = 0;
        return result;
    }

    int wholeRepaints = 0;
    int areaRepaints = 0;
    juce::RectangleList<int> areas; // every area asked for, until cleared

    // Returning false ends the request here: there is no window to repaint.
    bool invalidateAll() override
    {
        ++wholeRepaints;
        return false;
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        ++areaRepaints;
        areas.add (area);
        return false;
    }

    // Nothing is painted through this image; only the requests matter.
    void paint (juce::Graphics&) override {}
    void releaseResources() override {}
};
