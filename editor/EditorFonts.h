#pragma once

#include <juce_graphics/juce_graphics.h>

namespace norvtolm
{
// The window's text is the default typeface in bold. JUCE 8 describes it with
// FontOptions; the JUCE 7 of this build with a height and style flags. This is
// the one place that knows.
inline juce::Font boldFont (float height)
{
    return juce::Font (height, juce::Font::bold);
}
}
