#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// One parameter's element in a saved parameter tree, with the given attributes
// after its ID.
inline juce::String paramElement (const char* id, const juce::String& attributes)
{
    return "<PARAM id=\"" + juce::String (id) + "\" " + attributes + "/>";
}

// A state blob as the processor writes one (the magic, the text's length, the
// text and a zero byte), around bytes of text that need not be valid; the
// length and the magic written may be given otherwise.
inline juce::MemoryBlock stateBlobAround (const void* text, size_t size, std::optional<juce::int32> lengthWritten = {}, juce::uint32 magic = 0x21324356)
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) magic);
    out.writeInt (lengthWritten.value_or ((juce::int32) size));
    out.write (text, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The state blob a processor saves now.
inline juce::MemoryBlock savedState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

// Restores a state blob into a processor, as a host hands one over.
inline void restoreState (juce::AudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}
