#pragma once

#include <cstddef>

namespace norvsum
{
// True when the bytes are a complete, undamaged 8-bit RGB or RGBA PNG of at
// most 4096 x 4096 pixels, not interlaced, that a PNG decoder reads without
// meeting an error.
//
// JUCE 7's PNG reader, built over the system's libpng, does not survive an
// error in the data (its error handler returns where it must jump), so an
// image is only handed to it after this check: every chunk is present in full
// with a correct CRC, the header is one this check knows, and the image data
// inflates to every row with a valid filter.
bool isIntactPng (const void* data, std::size_t numBytes);
}
