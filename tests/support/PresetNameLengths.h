#pragma once

#include "editor/presets/PresetFiles.h"

#include <juce_core/juce_core.h>

// Preset names at the length limit of a file name, made of characters of each
// UTF-8 length. The file system takes names of up to 255 bytes of UTF-8 on
// Linux and 255 UTF-16 code units on Windows, where JUCE opens a file by its
// plain path, which keeps within MAX_PATH: 259 UTF-16 units and the closing
// null. A save first writes a temporary file beside the preset, which JUCE
// names as the preset's file name with "_temp" and a random int of up to 8 hex
// digits before the extension: the longest name a save can write in a folder
// is the one whose longest temporary file's name, or on Windows its path, is
// at the limit.

struct PresetNameCharacter
{
    const char* what;
    const char* utf8;
    int utf8Bytes;
    int utf16Units;

    // The character's length in the units the file system counts here.
    int units() const
    {
#if JUCE_WINDOWS
        return utf16Units;
#else
        return utf8Bytes;
#endif
    }
};

inline const PresetNameCharacter presetNameCharacters[] = {
    { "ASCII x", "x", 1, 1 },
    { "2-byte e acute", "\xc3\xa9", 2, 1 },
    { "3-byte euro sign", "\xe2\x82\xac", 3, 1 },
    { "4-byte G clef (a UTF-16 surrogate pair)", "\xf0\x9d\x84\x9e", 4, 2 },
};

inline constexpr int fileNameLimit = 255;

// The end of the longest temporary file name a save of a preset can write.
inline const juce::String longestTemporaryFileEnding = juce::String ("_tempffffffff") + norvtolm::presetExtension;

#if JUCE_WINDOWS
inline constexpr int pathLimit = 259;
#endif

// The most units a preset name may take in a folder.
inline int presetNameRoom (const juce::File& folder)
{
    const auto inFileName = fileNameLimit - longestTemporaryFileEnding.length();
#if JUCE_WINDOWS
    const auto temporaryPath = folder.getChildFile (longestTemporaryFileEnding).getFullPathName();
    const auto pathUnits = (int) (juce::CharPointer_UTF16::getBytesRequiredFor (temporaryPath.getCharPointer()) / sizeof (juce::CharPointer_UTF16::CharType));
    return std::min (inFileName, pathLimit - pathUnits);
#else
    juce::ignoreUnused (folder);
    return inFileName;
#endif
}

// The character as often as it fits in a length of the units counted here,
// then "x" to fill the rest.
inline juce::String presetNameOfLength (const PresetNameCharacter& c, int length)
{
    const auto count = length / c.units();
    return juce::String::repeatedString (juce::CharPointer_UTF8 (c.utf8), count)
           + juce::String::repeatedString ("x", length - count * c.units());
}

inline juce::String longestPresetName (const PresetNameCharacter& c, const juce::File& folder)
{
    return presetNameOfLength (c, presetNameRoom (folder));
}

// One unit longer than the longest.
inline juce::String shortestTooLongPresetName (const PresetNameCharacter& c, const juce::File& folder)
{
    return longestPresetName (c, folder) + "x";
}
