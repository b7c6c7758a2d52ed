#pragma once

#include <juce_core/juce_core.h>

// Texts in the XML properties format of the window's files that are built to
// cost a reader stack or time: elements nested deep, many attributes on one
// element, many entries, pieces repeated to a size, and attribute values made
// of character references.
// Each stays under the size limit of the guarded reader, so that the reader's
// other checks, not its size check, must deal with it. The entries given are
// put first in the root, where a reader that accepts the text finds them.

namespace hostilexml
{
inline const char* const declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n";

// A distinct short name for each index: "a" and the index in hexadecimal.
inline juce::String shortName (int index)
{
    return "a" + juce::String::toHexString (index);
}

// A properties file whose root holds the entries, then the extra content,
// with the given attributes on the root.
inline juce::String propertiesText (const juce::String& entries, const juce::String& extra = {}, const juce::String& rootAttributes = {})
{
    return juce::String (declaration) + "<PROPERTIES" + rootAttributes + ">\n" + entries + extra + "</PROPERTIES>\n";
}

// Attributes that JUCE's value-tree reader decodes as base64 into a block of
// the size each claims, one for each size given.
inline juce::String base64Attributes (std::initializer_list<const char*> claimedSizes)
{
    juce::String attributes;
    int index = 0;

    for (const auto* size : claimedSizes)
        attributes << " base64:" << shortName (index++) << "=\"" << size << ".\"";

    return attributes;
}

// The piece repeated after the entries as often as fits in the given size.
inline juce::String filledText (const juce::String& entries, const juce::String& piece, int size)
{
    const auto head = propertiesText (entries);
    return propertiesText (entries, juce::String::repeatedString (piece, (size - (int) head.getNumBytesAsUTF8()) / (int) piece.getNumBytesAsUTF8()));
}

// Elements nested so that the deepest lies the given number of levels down,
// the root counted as the first: closed in order when closed is true, never
// closed otherwise (a parser descends all the same before it finds the end).
inline juce::String nestedText (const juce::String& entries, int levels, bool closed)
{
    const auto inner = levels - 1;
    const auto open = juce::String::repeatedString ("<n>", inner);

    if (! closed)
        return juce::String (declaration) + "<PROPERTIES>\n" + entries + open;

    return propertiesText (entries, open + juce::String::repeatedString ("</n>", inner));
}

// One element holding the given number of distinct empty attributes.
inline juce::String manyAttributesText (const juce::String& entries, int count)
{
    juce::MemoryOutputStream element;
    element << "<VALUE";

    for (int i = 0; i < count; ++i)
        element << " " << shortName (i) << "=\"\"";

    element << "/>\n";
    return propertiesText (entries, element.toString());
}

// The given number of entries under names the plug-in does not know.
inline juce::String manyEntriesText (const juce::String& entries, int count)
{
    juce::MemoryOutputStream values;

    for (int i = 0; i < count; ++i)
        values << "<VALUE name=\"x" << i << "\" val=\"1\"/>\n";

    return propertiesText (entries, values.toString());
}

// The text as UTF-16 units in the given byte order, after the byte-order
// mark unless none is wanted, as Windows editors save text.
inline juce::MemoryBlock utf16 (const juce::String& text, bool bigEndian, bool withMark = true)
{
    juce::MemoryOutputStream bytes;
    const auto append = [&] (juce::uint32 unit)
    {
        bytes.writeByte ((char) (bigEndian ? unit >> 8 : unit & 0xff));
        bytes.writeByte ((char) (bigEndian ? unit & 0xff : unit >> 8));
    };

    if (withMark)
        append (0xfeff);

    for (auto c = text.getCharPointer(); ! c.isEmpty(); ++c)
    {
        const auto codePoint = (juce::uint32) *c;

        if (codePoint < 0x10000)
        {
            append (codePoint);
            continue;
        }

        append (0xd800 + ((codePoint - 0x10000) >> 10));
        append (0xdc00 + ((codePoint - 0x10000) & 0x3ff));
    }

    return bytes.getMemoryBlock();
}

// One entry whose value is the given number of character references, each
// followed by a plain character: a reader that appends piece by piece to a
// string grown by its exact size copies the value once per piece.
inline juce::String manyReferencesText (const juce::String& entries, int count)
{
    return propertiesText (entries, "  <VALUE name=\"note\" val=\"" + juce::String::repeatedString ("&#38;x", count) + "\"/>\n");
}
}
