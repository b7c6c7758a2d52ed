#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace norvsum
{
// The maker's logo as the panel shows it: decoded from PNG bytes and lightened
// toward near-white, keeping its shape and transparency, so that it reads as a
// light mark on the dark panel. Pixels that are nearly transparent (alpha below
// 0.02) stay fully transparent. Bytes that do not decode give a null image,
// which the panel simply leaves out.
juce::Image prepareLogo (const void* pngData, std::size_t numBytes);

// The embedded logo, prepared on first use and shared read-only by every
// editor of the process until the module unloads.
const juce::Image& sharedLogo();
}
