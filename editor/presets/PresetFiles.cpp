#include "editor/presets/PresetFiles.h"

#include "processor/MakerFolders.h"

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

    // The longest file name the file system takes, and a name's length as it
    // counts it: UTF-16 code units on Windows, bytes of UTF-8 on Linux and the
    // other POSIX systems.
    constexpr int maxFileNameLength = 255;

    int fileNameLength (const juce::String& fileName)
    {
#if JUCE_WINDOWS
        return (int) (juce::CharPointer_UTF16::getBytesRequiredFor (fileName.getCharPointer()) / sizeof (juce::CharPointer_UTF16::CharType));
#else
        return (int) fileName.getNumBytesAsUTF8();
#endif
    }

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

juce::File getPresetFolder()
{
    const auto folder = productFolder().getChildFile ("Presets");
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

juce::String presetNameProblem (const juce::String& name)
{
    if (name.containsAnyOf (forbiddenCharacters) || hasControlCharacter (name))
        return "A preset name cannot hold any of / \\ : * ? \" < > | or control characters.";

    if (name == "." || name == ".." || name.endsWithChar ('.'))
        return "A preset name cannot be \".\" or \"..\", or end with a dot.";

    if (isDeviceName (name))
        return "\"" + name + "\" is a name the system keeps for a device.";

    if (fileNameLength (name + presetExtension) + temporaryFileExtraLength > maxFileNameLength)
        return "The preset name is too long for a file name.";

    return {};
}

bool writeParameterTree (const juce::ValueTree& tree, const juce::File& file)
{
    const auto xml = tree.createXml();
    return xml != nullptr && xml->writeTo (file);
}
}
