#pragma once

#include "processor/TolmStripProcessor.h"

// An instance whose window size the user chose from the Size menu, with its
// window open at that size: the three scale fields as the menu leaves them.
inline void chooseWindowSize (TolmStripProcessor& processor, float scale)
{
    processor.guiScaleUserSet = true;
    processor.savedGuiScale = scale;
    processor.guiScale = scale;
}
