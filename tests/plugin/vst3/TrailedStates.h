#pragma once

#include "plugin/Vst3StateTrailer.h"

#include <juce_data_structures/juce_data_structures.h>

#include <limits>
#include <optional>
#include <vector>

// States as JUCE's VST3 client layer is given them: the plug-in's own state
// (its blob), then the layer's trailer (eight zero bytes, a private section,
// the section's size and its name), with JUCE's own section and with hostile
// ones, and what the layer's copy must make of each.
namespace trailedstates
{
// JUCE's section, by JUCE's own writer, as the layer saves it.
inline juce::MemoryBlock juceSection (const juce::var& bypass)
{
    juce::ValueTree privateData (vst3trailer::sectionName);
    privateData.setProperty (vst3trailer::bypassName, bypass, nullptr);
    juce::MemoryOutputStream out;
    privateData.writeToStream (out);
    return out.getMemoryBlock();
}

// ValueTree::readFromData trusts every count of a section: it reads property
// after property of a tree that claims 2^31-1 of them, past the section's end,
// and adds element after element to an array that claims as many.
inline juce::MemoryBlock sectionClaimingProperties()
{
    juce::MemoryOutputStream out;
    out.writeString (vst3trailer::sectionName);
    out.writeCompressedInt (std::numeric_limits<int>::max());
    return out.getMemoryBlock();
}

inline juce::MemoryBlock sectionClaimingArrayValues()
{
    constexpr int varArrayMarker = 7;
    juce::MemoryOutputStream out;
    out.writeString (vst3trailer::sectionName);
    out.writeCompressedInt (1);
    out.writeString (vst3trailer::bypassName);
    out.writeCompressedInt (6); // the value's size: its marker and its element count
    out.writeByte (varArrayMarker);
    out.writeCompressedInt (std::numeric_limits<int>::max());
    return out.getMemoryBlock();
}

// A hundred thousand value trees, each the only child of the one before:
// JUCE's reader descends once per tree.
inline juce::MemoryBlock nestedTrees()
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < 100000; ++i)
    {
        out.writeString ("n");
        out.writeCompressedInt (0);
        out.writeCompressedInt (1);
    }
    return out.getMemoryBlock();
}

inline juce::MemoryBlock randomBytes (size_t size, juce::int64 seed)
{
    juce::MemoryBlock bytes (size);
    juce::Random (seed).fillBitsRandomly (bytes.getData(), bytes.getSize());
    return bytes;
}

// The blob and the trailer around the section; its size as written is the
// section's own unless given.
inline juce::MemoryBlock trailed (const juce::MemoryBlock& blob, const juce::MemoryBlock& section, std::optional<juce::uint64> sizeWritten = {})
{
    juce::MemoryOutputStream state;
    state << blob;
    state.writeInt64 (0);
    state << section;
    state.writeInt64 ((juce::int64) sizeWritten.value_or (section.getSize()));
    state << vst3trailer::sectionName;
    return state.getMemoryBlock();
}

// The leading bytes the plug-in is given.
enum class PluginPart
{
    blob,
    wholeState,
    nothing
};

struct Case
{
    const char* what;
    juce::MemoryBlock state;
    PluginPart pluginPart;
    std::optional<bool> bypass;
};

inline std::vector<Case> casesAround (const juce::MemoryBlock& blob)
{
    const auto bypassOn = juceSection (true);
    const auto room = blob.getSize() + bypassOn.getSize();
    auto longer = juceSection (true);
    longer.append ("", 1);

    return {
        { "JUCE's section, bypass on", trailed (blob, bypassOn), PluginPart::blob, true },
        { "JUCE's section, bypass off", trailed (blob, juceSection (false)), PluginPart::blob, false },
        { "a section claiming 2^31-1 properties", trailed (blob, sectionClaimingProperties()), PluginPart::blob, {} },
        { "a section claiming an array of 2^31-1 values", trailed (blob, sectionClaimingArrayValues()), PluginPart::blob, {} },
        { "100,000 nested value trees", trailed (blob, nestedTrees()), PluginPart::blob, {} },
        { "bypass written as an integer", trailed (blob, juceSection (1)), PluginPart::blob, {} },
        { "JUCE's section with a byte more", trailed (blob, longer), PluginPart::blob, {} },
        { "random bytes as long as JUCE's section", trailed (blob, randomBytes (bypassOn.getSize(), 7)), PluginPart::blob, {} },
        { "size 0, no section", trailed (blob, {}), PluginPart::blob, {} },
        { "a size one byte past the state", trailed (blob, bypassOn, room + 1), PluginPart::wholeState, {} },
        { "a size far past the state", trailed (blob, bypassOn, (juce::uint64 (1) << 40) + 0x7ff00000), PluginPart::wholeState, {} },
        { "a negative size", trailed (blob, bypassOn, 0xffffffffffffff00), PluginPart::wholeState, {} },
        { "a size of the whole state before its trailer", trailed (blob, bypassOn, room), PluginPart::nothing, {} },
        { "JUCE's section alone, its size exactly fitting", trailed ({}, bypassOn), PluginPart::nothing, true },
    };
}
}
