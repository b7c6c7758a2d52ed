#pragma once

#include "editor/layout/DesignSettings.h"

#include <array>

namespace norvsum
{
// One row of the built-in layout: an element id and its rectangle in the
// design coordinates of its parent (the window, or a knob group for the "_n"
// and "_v" labels).
struct LayoutRow
{
    const char* id;
    int x, y, width, height;
};

// The design of the window, one row per element id. The ids are layout keys
// that layout files also name, so they are spelt out here in full.
extern const std::array<LayoutRow, 88> defaultLayoutRows;

// Copies every row into the store's built-in rectangles, overwriting what an
// earlier fill stored for the same id.
void loadDefaultLayout (DesignSettings& store);

// The same for the process-wide store; the window calls it before it places
// anything.
void loadDefaultLayout();
}
