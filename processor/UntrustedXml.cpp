#include "processor/UntrustedXml.h"

#include "processor/XmlShape.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace
{
// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool isValidUtf8 (const juce::uint8* bytes, int length)
{
    for (int i = 0; i < length;)
    {
        const auto lead = bytes[i];
        int extra = 0;
        juce::uint8 low = 0x80, high = 0xbf; // range of the byte after the lead

        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead == 0xe0)
        {
            extra = 2;
            low = 0xa0;
        }
        else if (lead == 0xed)
        {
            extra = 2;
            high = 0x9f;
        }
        else if (lead >= 0xe1 && lead <= 0xef)
            extra = 2;
        else if (lead == 0xf0)
        {
            extra = 3;
            low = 0x90;
        }
        else if (lead >= 0xf1 && lead <= 0xf3)
            extra = 3;
        else if (lead == 0xf4)
        {
            extra = 3;
            high = 0x8f;
        }
        else
            return false;

        if (i + extra >= length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;

        for (int k = 2; k <= extra; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;

        i += extra + 1;
    }

    return true;
}

bool startsWith (const char* bytes, int length, std::string_view mark)
{
    return length >= (int) mark.size() && std::memcmp (bytes, mark.data(), mark.size()) == 0;
}

void appendUtf8 (std::string& text, juce::uint32 codePoint)
{
    char encoded[4];
    const auto size = juce::CharPointer_UTF8::getBytesRequiredFor ((juce::juce_wchar) codePoint);
    juce::CharPointer_UTF8 (encoded).write ((juce::juce_wchar) codePoint);
    text.append (encoded, size);
}

// UTF-16 after its byte-order mark as UTF-8, up to its first zero unit; none
// when a surrogate is unpaired, a unit is cut short or the UTF-8 is longer
// than the reader takes.
std::optional<std::string> utf16ToUtf8 (const juce::uint8* units, int length, bool bigEndian)
{
    const auto unitAt = [&] (int i) -> juce::uint32
    { return bigEndian ? (juce::uint32) (units[i] << 8 | units[i + 1]) : (juce::uint32) (units[i + 1] << 8 | units[i]); };
    const auto isHigh = [] (juce::uint32 unit)
    { return unit >= 0xd800 && unit <= 0xdbff; };
    const auto isLow = [] (juce::uint32 unit)
    { return unit >= 0xdc00 && unit <= 0xdfff; };

    std::string text;

    for (int i = 0;; i += 2)
    {
        if (i == length)
            return text;

        if (i + 1 == length)
            return {};

        auto codePoint = unitAt (i);

        if (codePoint == 0)
            return text;

        if (isHigh (codePoint))
        {
            if (i + 3 >= length || ! isLow (unitAt (i + 2)))
                return {};

            i += 2;
            codePoint = 0x10000 + ((codePoint - 0xd800) << 10) + (unitAt (i) - 0xdc00);
        }
        else if (isLow (codePoint))
        {
            return {};
        }

        appendUtf8 (text, codePoint);

        if ((int) text.size() > maxUntrustedXmlBytes)
            return {};
    }
}

std::unique_ptr<juce::XmlElement> parseUtf8 (const char* bytes, int length)
{
    const auto textLength = (int) strnlen (bytes, (size_t) length);

    if (! isValidUtf8 (reinterpret_cast<const juce::uint8*> (bytes), textLength)
        || ! xmlshape::isAcceptable (bytes, (size_t) textLength))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (bytes, textLength));
}
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const char* bytes, int length)
{
    if (length < 0 || length > maxUntrustedXmlBytes)
        return {};

    // Byte-order marks, as Windows editors write them.
    constexpr std::string_view utf8Mark = "\xef\xbb\xbf", utf16LittleEndianMark = "\xff\xfe", utf16BigEndianMark = "\xfe\xff";

    if (startsWith (bytes, length, utf8Mark))
        return parseUtf8 (bytes + utf8Mark.size(), length - (int) utf8Mark.size());

    const bool isLittleEndian = startsWith (bytes, length, utf16LittleEndianMark);

    if (isLittleEndian || startsWith (bytes, length, utf16BigEndianMark))
    {
        const auto text = utf16ToUtf8 (reinterpret_cast<const juce::uint8*> (bytes) + 2, length - 2, ! isLittleEndian);
        return text.has_value() ? parseUtf8 (text->data(), (int) text->size()) : nullptr;
    }

    return parseUtf8 (bytes, length);
}

std::unique_ptr<juce::XmlElement> readUntrustedXml (juce::InputStream& stream)
{
    // Read in pieces until the stream ends: a file's reported size may be
    // anything (a file that grows, or one of the kernel's that reports none).
    juce::MemoryBlock bytes ((size_t) maxUntrustedXmlBytes + 1);
    int length = 0;

    while (length < (int) bytes.getSize())
    {
        const auto got = stream.read (static_cast<char*> (bytes.getData()) + length, (int) bytes.getSize() - length);

        if (got <= 0)
            break;

        length += got;
    }

    return parseUntrustedXml (static_cast<const char*> (bytes.getData()), length);
}

// The one place that asks the file system what a path is, as JUCE's File
// cannot tell a regular file from a FIFO or a device: by Windows' own path
// there, by the UTF-8 bytes that name it on Linux.
bool isRegularFile (const juce::File& file)
{
#if JUCE_WINDOWS
    const std::filesystem::path path (file.getFullPathName().toWideCharPointer());
#else
    const std::filesystem::path path (file.getFullPathName().toStdString());
#endif
    std::error_code error;
    return std::filesystem::is_regular_file (std::filesystem::status (path, error));
}

std::unique_ptr<juce::XmlElement> readUntrustedXmlFile (const juce::File& file)
{
    if (! isRegularFile (file))
        return {};

    juce::FileInputStream stream (file);
    return stream.openedOk() ? readUntrustedXml (stream) : nullptr;
}
