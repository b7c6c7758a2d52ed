#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace norvsum
{
// The image as the bytes of a PNG file.
inline juce::MemoryBlock encodedPng (const juce::Image& image)
{
    juce::MemoryOutputStream png;
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, png));
    return png.getMemoryBlock();
}
}
