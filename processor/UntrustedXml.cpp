#include "processor/UntrustedXml.h"

#include <cstring>

namespace
{
bool hasRepeatedAttribute (const juce::XmlElement& element)
{
    for (int i = 1; i < element.getNumAttributes(); ++i)
        for (int j = 0; j < i; ++j)
            if (element.getAttributeName (i) == element.getAttributeName (j))
                return true;

    for (const auto* child : element.getChildIterator())
        if (hasRepeatedAttribute (*child))
            return true;

    return false;
}

// Every '&' must open a complete reference ("&amp;", "&#38;", "&#x26;").
// JUCE's parser steps one character past a numeric one that is cut short,
// which at the end of the text is past the end of its buffer.
bool hasIncompleteReference (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != '&')
            continue;

        auto q = p + 1;
        const auto numeric = *q == '#';
        const auto hex = numeric && (q[1] == 'x' || q[1] == 'X');
        q += hex ? 2 : (numeric ? 1 : 0);

        int length = 0;
        for (; ! q.isEmpty() && *q != ';'; ++q, ++length)
            if (hex       ? juce::CharacterFunctions::getHexDigitValue (*q) < 0
                : numeric ? ! juce::CharacterFunctions::isDigit (*q)
                          : ! juce::CharacterFunctions::isLetterOrDigit (*q))
                return true;

        if (*q != ';' || length == 0)
            return true;
    }

    return false;
}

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

// The text of the bytes; empty unless they are valid UTF-8. The text
// ends at the first zero byte, as a C string does.
juce::String utf8Text (const char* bytes, int length)
{
    const auto textLength = (int) strnlen (bytes, (size_t) length);

    if (! isValidUtf8 (reinterpret_cast<const juce::uint8*> (bytes), textLength))
        return {};

    return juce::String::fromUTF8 (bytes, textLength);
}

bool hasInstructionOrDocumentType (const juce::String& text)
{
    const auto body = text.trimStart();
    const auto afterDeclaration = body.startsWith ("<?xml") ? body.fromFirstOccurrenceOf ("?>", false, false) : body;
    return afterDeclaration.contains ("<?") || afterDeclaration.contains ("<!DOCTYPE");
}
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    if (hasInstructionOrDocumentType (text) || hasIncompleteReference (text))
        return {};

    auto xml = juce::parseXML (text);

    if (xml != nullptr && hasRepeatedAttribute (*xml))
        return {};

    return xml;
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const char* bytes, int length)
{
    return parseUntrustedXml (utf8Text (bytes, length));
}

std::unique_ptr<juce::XmlElement> readUntrustedXmlFile (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (! file.existsAsFile() || file.getSize() > maxUntrustedXmlFileSize || ! file.loadFileAsData (bytes))
        return {};

    return parseUntrustedXml (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
}
