#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace norvsum
{
// The element id of a control bound to a parameter, which keys its place in
// the layout: "tolm_" and the parameter ID ("tolm_compThr").
juce::String elementIdOf (const juce::String& parameterId);

// Where each element of the window goes, in the unscaled 470 x 550 design
// coordinates: an entry of the per-user layout file, else one of the all-users
// layout file, else the built-in layout table, else the caller's fallback.
// The layout files let a user or an installer move elements without a new
// build; the plug-in reads them and never writes them. A layout file that
// cannot be read (editor/PropertiesXml.h) counts as absent. Their keys are
// "layout_" and an element id; entries under other keys are ignored.
//
// Message thread only.
class DesignSettings
{
public:
    // The process-wide store, over the layout files in the maker's folders.
    static DesignSettings& instance();

    // A store over the given per-user and all-users layout files, which it
    // reads now and never writes: it holds their entries, not the files.
    DesignSettings (const juce::File& userLayoutFile, const juce::File& allUsersLayoutFile);

    juce::Rectangle<int> boundsFor (const juce::String& id, juce::Rectangle<int> fallback) const;

    // The built-in rectangle of each element id, filled from the built-in
    // layout table before the window places anything.
    std::map<juce::String, juce::Rectangle<int>> defaultBounds;

    // The file name of both layout files.
    static constexpr const char* layoutFileName = "NorvCaldmere.layout";

    // What the key of every entry of a layout file starts with, before the
    // element id.
    static constexpr const char* layoutKeyPrefix = "layout_";

private:
    // The entries of both files, the per-user file's over the all-users
    // file's: sorted, so that any number of them is searched at once.
    std::map<juce::String, juce::String> layoutEntries;

    JUCE_DECLARE_NON_COPYABLE (DesignSettings)
};
}
