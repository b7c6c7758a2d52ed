/*
 * Walks a PNG byte stream chunk by chunk without decoding pixels. Each chunk's length is bounded
 * against the remaining bytes, and its CRC is recomputed. The first chunk must be a header of the
 * accepted kind, and image-data chunks are gathered into one block. On reaching the end chunk, the
 * gathered data is inflated row by row to confirm it is complete. Any other order, any other
 * critical chunk, or running out of bytes first gives false.
 */
#include "editor/panel/PngCheck.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>

namespace norvsum
{
namespace
{
    constexpr unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    // This also keeps a row small: 1 + 4096 × 4 = 16385 bytes, well within an int.
    constexpr std::uint32_t largestSide = 4096;
    // PNG defines filter types 0 to 4: None, Sub, Up, Average and Paeth.
    constexpr int largestFilterType = 4;

    std::uint32_t bigEndian32 (const unsigned char* p)
    {
        // PNG stores multibyte integers most significant byte first.
        return (std::uint32_t { p[0] } << 24) | (std::uint32_t { p[1] } << 16) | (std::uint32_t { p[2] } << 8) | std::uint32_t { p[3] };
    }

    // The CRC-32 of ISO 3309 that every PNG chunk carries over its type and data.
    std::uint32_t crc32 (const unsigned char* p, std::size_t n)
    {
        std::uint32_t crc = 0xFFFFFFFFu;

        for (std::size_t i = 0; i < n; ++i)
        {
            crc ^= p[i];

            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }

        return crc ^ 0xFFFFFFFFu;
    }

    struct Header
    {
        std::uint32_t width = 0, height = 0, channels = 0;
    };

    // 8 bits per channel, RGB or RGBA, deflate, standard filters, no interlace.
    bool readHeader (const unsigned char* data, std::uint32_t length, Header& header)
    {
        // The header bytes are: 8 bit depth, 9 colour type, 10 compression, 11 filter, 12
        // interlace. Only depth 8 is accepted, with method 0 for the last three.
        if (length != 13 || data[8] != 8 || data[10] != 0 || data[11] != 0 || data[12] != 0)
            return false;

        header.width = bigEndian32 (data);
        header.height = bigEndian32 (data + 4);
        // Colour type 6 is RGBA and 2 is RGB. Any other type gives 0 channels and is refused
        // below.
        header.channels = data[9] == 6 ? 4 : (data[9] == 2 ? 3 : 0);

        return header.channels != 0 && header.width >= 1 && header.width <= largestSide
               && header.height >= 1 && header.height <= largestSide;
    }

    // Every row must inflate in full and start with a known filter type.
    bool imageDataIsComplete (const juce::MemoryBlock& compressed, const Header& header)
    {
        juce::MemoryInputStream source (compressed, false);
        // The gathered data of all IDAT chunks is inflated as one stream.
        juce::GZIPDecompressorInputStream rows (source);
        // Each row is one filter byte plus width × channels bytes: 100 RGBA pixels give 401 bytes.
        const auto rowBytes = (int) (1 + header.width * header.channels);
        juce::HeapBlock<unsigned char> row (rowBytes);

        for (std::uint32_t y = 0; y < header.height; ++y)
            if (rows.read (row.get(), rowBytes) != rowBytes || row[0] > largestFilterType)
                return false;

        return true;
    }

    bool isType (const unsigned char* chunkType, const char* name)
    {
        return std::memcmp (chunkType, name, 4) == 0;
    }

    bool isCritical (const unsigned char* chunkType)
    {
        // Bit 5 of the first type byte marks an ancillary chunk (a lowercase letter). When it is
        // clear the chunk is critical, as IHDR, IDAT and IEND are.
        return (chunkType[0] & 0x20) == 0;
    }
}

bool isIntactPng (const void* data, std::size_t numBytes)
{
    const auto* bytes = static_cast<const unsigned char*> (data);

    if (bytes == nullptr || numBytes < sizeof (signature) || std::memcmp (bytes, signature, sizeof (signature)) != 0)
        return false;

    Header header;
    juce::MemoryBlock imageData;
    bool inImageData = false, imageDataEnded = false;

    // Each chunk: length, type, data, CRC. The header comes first and the
    // image data in one unbroken run; the only other critical chunk allowed is
    // the end.
    for (std::size_t pos = sizeof (signature); numBytes - pos >= 12;)
    {
        const auto length = bigEndian32 (bytes + pos);
        const auto* type = bytes + pos + 4;
        const auto* chunkData = type + 4;

        // The loop guarantees at least 12 bytes remain, so comparing against numBytes − pos − 12
        // cannot overflow the way pos + 12 + length could. The CRC covers type and data and sits
        // right after the data.
        if (length > numBytes - pos - 12 || crc32 (type, 4 + (std::size_t) length) != bigEndian32 (chunkData + length))
            return false;

        const auto first = pos == sizeof (signature);
        const auto isImageData = isType (type, "IDAT");

        // IHDR must be the first chunk, and only the first.
        if (first != isType (type, "IHDR") || (first && ! readHeader (chunkData, length, header)))
            return false;

        // IEND ends the walk even when bytes follow it. With no IDAT, the empty block fails to
        // supply the first row, and height is at least 1.
        if (isType (type, "IEND"))
            return imageDataIsComplete (imageData, header);

        // Critical chunks other than header, data and end are refused, PLTE among them.
        if ((isImageData && imageDataEnded) || (! first && ! isImageData && isCritical (type)))
            return false;

        if (isImageData)
            imageData.append (chunkData, length);
        else
            imageDataEnded = inImageData;

        inImageData = isImageData;

        // 12 bytes cover the length, type and CRC fields around the data.
        pos += 12 + (std::size_t) length;
    }

    // Fewer than 12 bytes remained before an end chunk was seen.
    return false;
}
}
