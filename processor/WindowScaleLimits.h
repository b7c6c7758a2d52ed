#pragma once

#include <algorithm>
#include <cmath>

// The window's scale: the processor keeps it in its state and the window
// applies it, 1 to 2 times the window's design size.
namespace windowscale
{
constexpr float minScale = 1.0f;
constexpr float maxScale = 2.0f;

// A scale limited to 1..2; anything below 1, or not a number, gives 1.
inline float limited (double scale)
{
    if (! std::isfinite (scale) || scale < minScale)
        return minScale;

    return (float) std::min (scale, (double) maxScale);
}
}
