#pragma once

#include <juce_core/juce_core.h>

// One parameter's element in a saved parameter tree, with the given attributes
// after its ID.
inline juce::String paramElement (const char* id, const juce::String& attributes)
{
    return "<PARAM id=\"" + juce::String (id) + "\" " + attributes + "/>";
}
