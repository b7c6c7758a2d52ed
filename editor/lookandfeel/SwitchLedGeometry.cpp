/*
 * The LED's size is the switch's shorter side less a pixel, never below zero, and its square is
 * centred on the switch.
 */
#include "editor/lookandfeel/SwitchLedGeometry.h"

#include <algorithm>

namespace norvtolm
{
SwitchLedGeometry::SwitchLedGeometry (float switchWidth, float switchHeight)
    : size (std::max (std::min (switchWidth, switchHeight) - 1.0f, 0.0f)),
      centre (switchWidth / 2.0f, switchHeight / 2.0f)
{
    square = { centre.x - size / 2.0f, centre.y - size / 2.0f, size, size };
}
}
