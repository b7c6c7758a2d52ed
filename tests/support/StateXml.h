#pragma once

#include <juce_core/juce_core.h>

// One parameter's element in a saved parameter tree, with the given attributes
// after its ID.
inline juce::String paramElement (const char* id, const juce::String& attributes)
{
    return "<PARAM id=\"" + juce::String (id) + "\" " + attributes + "/>";
}

// A state blob as the processor writes one (the magic, the text's length, the
// text and a zero byte), around bytes of text that need not be valid.
inline juce::MemoryBlock stateBlobAround (const void* text, size_t size)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) size);
    out.write (text, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}
