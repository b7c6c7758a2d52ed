#pragma once

#include <juce_graphics/juce_graphics.h>

namespace norvsum
{
// One slotted panel screw centred near (cx, cy): a soft shadow, a shaded head
// lit from above, a faint rim and a diagonal slot.
void drawScrew (juce::Graphics& g, float cx, float cy);
}
