#pragma once

#include <juce_graphics/juce_graphics.h>

namespace norvsum
{
// The fine grain of the panel's painted metal: a 470 x 550 ARGB image, one
// pixel per design pixel, each pure white or pure black with an alpha of at
// most 0.1. It is a slow random swell from a coarse grid plus per-pixel grain,
// from a fixed generator start, so every editor makes the identical texture.
juce::Image makeNoiseTexture();
}
