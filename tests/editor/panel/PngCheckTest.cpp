/*
 * Checks isIntactPng against PNGs encoded by JUCE and against the embedded logo. Whole RGB and
 * RGBA files pass. Every truncation, every single changed byte and the listed header values fail.
 * withHeaderByte edits one header field and recomputes that chunk's CRC with zlib, so a rejection
 * there comes from the value itself, not from a broken checksum.
 */
#include "editor/panel/PngCheck.h"

#include "tests/editor/panel/EncodedPng.h"

#include <NorvResources.h>

#include <gtest/gtest.h>
#include <zlib.h>

namespace norvsum
{
namespace
{
    using Bytes = juce::MemoryBlock;

    Bytes smallPng (juce::Image::PixelFormat format)
    {
        // The half-transparent ellipse makes the ARGB encoding carry real alpha.
        juce::Image image (format, 9, 7, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::orange.withAlpha (0.6f));
        g.fillEllipse (1.0f, 1.0f, 7.0f, 5.0f);
        return encodedPng (image);
    }

    bool intact (const Bytes& png) { return isIntactPng (png.getData(), png.getSize()); }

    // Changes the header's byte at the given offset into its data and mends
    // the chunk's CRC, so that only the change itself is wrong.
    Bytes withHeaderByte (Bytes png, size_t offset, unsigned char value)
    {
        // In the PNG layout, the 8-byte signature and the header chunk's 4-byte length come first.
        // The type therefore starts at 12 and the 13 bytes of data at 16.
        constexpr size_t headerType = 12, headerData = 16, headerLength = 13;
        png[headerData + offset] = (char) value;
        // The CRC covers the chunk type and its data, 4 + 13 = 17 bytes from offset 12.
        const auto crc = (std::uint32_t) crc32 (0, static_cast<const Bytef*> (png.getData()) + headerType, 4 + headerLength);

        // The CRC is stored big-endian right after the data, at offsets 29 to 32.
        for (size_t i = 0; i < 4; ++i)
            png[headerData + headerLength + i] = (char) (crc >> (24 - 8 * i));

        return png;
    }
}

TEST (PngCheck, AcceptsWholeRgbAndRgbaImages)
{
    EXPECT_TRUE (isIntactPng (NorvResources::logo_png, (size_t) NorvResources::logo_pngSize));
    EXPECT_TRUE (intact (smallPng (juce::Image::ARGB)));
    EXPECT_TRUE (intact (smallPng (juce::Image::RGB)));
}

TEST (PngCheck, RejectsEveryTruncation)
{
    const auto png = smallPng (juce::Image::ARGB);

    // Every length from zero up to one byte short of the whole file must fail.
    for (size_t length = 0; length < png.getSize(); ++length)
        EXPECT_FALSE (isIntactPng (png.getData(), length)) << length << " of " << png.getSize() << " bytes";

    EXPECT_FALSE (isIntactPng (nullptr, 0));
}

TEST (PngCheck, RejectsEveryChangedByte)
{
    const auto png = smallPng (juce::Image::ARGB);

    for (size_t i = 0; i < png.getSize(); ++i)
    {
        auto damaged = png;
        // XOR with 0x5A changes four bits of the byte, so it always differs from the original.
        damaged[i] ^= 0x5A;
        EXPECT_FALSE (intact (damaged)) << "byte " << i;
    }
}

TEST (PngCheck, RejectsHeadersItDoesNotKnow)
{
    struct Case
    {
        const char* what;
        size_t offset;
        unsigned char value;
    };

    // Offsets count into the header data: width 0–3, height 4–7, then bit depth, colour type,
    // compression, filter and interlace. Setting byte 2 of width 9 to 0x10 gives 0x1009 = 4105. A
    // height of 8 exceeds the 7 rows that were encoded.
    const Case cases[] = {
        { "16 bits per channel", 8, 16 },
        { "palette", 9, 3 },
        { "grey", 9, 0 },
        { "interlaced", 12, 1 },
        { "wider than 4096", 2, 0x10 },
        { "no rows", 7, 0 },
        // Right shape, but the image data holds fewer rows than the header says.
        { "taller than its data", 7, 8 },
    };

    const auto png = smallPng (juce::Image::ARGB);
    // Colour type 6 is RGBA, the value already in the file, so rewriting it must keep the file
    // intact. This shows that withHeaderByte by itself damages nothing.
    ASSERT_TRUE (intact (withHeaderByte (png, 9, 6)));

    for (const auto& c : cases)
        EXPECT_FALSE (intact (withHeaderByte (png, c.offset, c.value))) << c.what;
}
}
