#include "editor/presets/PresetFiles.h"

#include "processor/MakerFolders.h"

#include <limits>

namespace norvtolm
{
namespace
{
    // Characters no file name may hold on the platforms the plug-in runs on.
    constexpr const char* forbiddenCharacters = "/\\:*?\"<>|";

    // Names that Windows keeps for devices, with or without an extension.
    bool isDeviceName (const juce::String& name)
    {
        const auto stem = name.upToFirstOccurrenceOf (".", false, false).trim().toUpperCase();

        if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
            return true;

        return (stem.startsWith ("COM") || stem.startsWith ("LPT")) && stem.length() == 4
               && juce::CharacterFunctions::isDigit (stem.getLastCharacter()) && stem.getLastCharacter() != '0';
    }

    bool hasControlCharacter (const juce::String& name)
    {
        for (auto c : name)
            if (c < 0x20 || c == 0x7f)
                return true;

        return false;
    }

    // The longest file name the file system takes, the longest whole path of
    // a file that JUCE opens, and a name's or a path's length as the file
    // system counts it. Windows counts UTF-16 code units, and JUCE opens files
    // there by their plain path, without the long-path prefix, so a path keeps
    // within MAX_PATH: 260 units with the closing null. Linux and the other
    // POSIX systems count bytes of UTF-8, and their limit on a path lies far
    // beyond the user's folder and one name.
    constexpr int maxFileNameLength = 255;

#if JUCE_WINDOWS
    constexpr int maxPathLength = 259;

    int fileSystemLength (const juce::String& text)
    {
        return (int) (juce::CharPointer_UTF16::getBytesRequiredFor (text.getCharPointer()) / sizeof (juce::CharPointer_UTF16::CharType));
    }
#else
    constexpr int maxPathLength = std::numeric_limits<int>::max();

    int fileSystemLength (const juce::String& text)
    {
        return (int) text.getNumBytesAsUTF8();
    }
#endif

    // A save first writes a temporary file beside the preset (JUCE's
    // TemporaryFile, which XmlElement::writeTo uses), named as the preset's
    // file name with "_temp" and a random int in hex put before the
    // extension. The int is written as 32 unsigned bits, so a negative one
    // takes the most hex digits: 8. JUCE adds a number to that name only when
    // a file of the very same name is already there (left by a save that
    // never finished, and then met by one save in 2^32): no room is kept for
    // it, and such a save fails and says so.
    constexpr int temporaryFileExtraLength = (int) sizeof ("_temp") - 1 + 8;
}

juce::File presetFolderLocation()
{
    return productFolder().getChildFile ("Presets");
}

juce::File getPresetFolder()
{
    const auto folder = presetFolderLocation();
    folder.createDirectory();
    return folder;
}

juce::Array<juce::File> findUserPresets()
{
    return getPresetFolder().findChildFiles (juce::File::findFiles, false, juce::String ("*") + presetExtension);
}

juce::String presetMenuText (const juce::File& presetFile)
{
    const auto name = presetFile.getFileName();
    const auto lastDot = name.lastIndexOfChar ('.');
    return lastDot > 0 ? name.substring (0, lastDot) : name;
}

juce::String presetNameProblem (const juce::String& name, const juce::File& folder)
{
    if (name.containsAnyOf (forbiddenCharacters) || hasControlCharacter (name))
        return "A preset name cannot hold any of / \\ : * ? \" < > | or control characters.";

    if (name == "." || name == ".." || name.endsWithChar ('.'))
        return "A preset name cannot be \".\" or \"..\", or end with a dot.";

    if (isDeviceName (name))
        return "\"" + name + "\" is a name the system keeps for a device.";

    const auto fileName = name + presetExtension;

    if (fileSystemLength (fileName) + temporaryFileExtraLength > maxFileNameLength)
        return "The preset name is too long for a file name.";

    if (fileSystemLength (folder.getChildFile (fileName).getFullPathName()) + temporaryFileExtraLength > maxPathLength)
        return "The preset name is too long for the preset folder's path.";

    return {};
}

bool writeParameterTree (const juce::ValueTree& tree, const juce::File& file)
{
    const auto xml = tree.createXml();
    return xml != nullptr && xml->writeTo (file);
}
}
