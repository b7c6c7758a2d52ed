#include "processor/UntrustedXml.h"

#include "processor/XmlShape.h"

#include <cstring>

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
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const char* bytes, int length)
{
    if (length < 0 || length > maxUntrustedXmlBytes)
        return {};

    const auto textLength = (int) strnlen (bytes, (size_t) length);

    if (! isValidUtf8 (reinterpret_cast<const juce::uint8*> (bytes), textLength)
        || ! xmlshape::isAcceptable (bytes, (size_t) textLength))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (bytes, textLength));
}

std::unique_ptr<juce::XmlElement> readUntrustedXmlFile (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (! file.existsAsFile() || file.getSize() > maxUntrustedXmlBytes || ! file.loadFileAsData (bytes))
        return {};

    return parseUntrustedXml (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
}
