/*
 * Checks the preset file helpers: how a preset file's name becomes its menu text, which names
 * presetNameProblem refuses or accepts for a file directly in a folder, where getPresetFolder puts
 * that folder, and that writeParameterTree and readUntrustedXmlFile give back the tree that was
 * written. presetNameProblem returns an empty string for an acceptable name and a message
 * otherwise, so most checks go only by emptiness, and the length test also matches the message
 * text. The read tests share a fixture whose temporary file carries the preset extension.
 */
#include "editor/presets/PresetFiles.h"
#include "processor/MakerFolders.h"
#include "processor/UntrustedXml.h"
#include "tests/support/PresetNameLengths.h"

#include <gtest/gtest.h>

namespace
{
using namespace norvtolm;

// Only a path for the name and menu-text checks; nothing here creates it.
const juce::File presetFolder ("/presets");

juce::File presetFile (const juce::String& name)
{
    return presetFolder.getChildFile (name);
}

TEST (PresetFilesTest, MenuTextIsTheFileNameWithoutItsLastExtension)
{
    // Only the last extension goes: "a.b.tolmpreset" keeps "a.b", a doubled extension keeps one,
    // and a name that is only a dot and the extension stays whole.
    const std::pair<const char*, const char*> cases[] = {
        { "My Mix.tolmpreset", "My Mix" },
        { "a.b.tolmpreset", "a.b" },
        { ".tolmpreset", ".tolmpreset" },
        { "Vox.tolmpreset.tolmpreset", "Vox.tolmpreset" },
    };

    for (auto& [fileName, text] : cases)
        EXPECT_EQ (presetMenuText (presetFile (fileName)), text) << fileName;
}

TEST (PresetFilesTest, RefusesEveryNameWhoseFileWouldNotLieDirectlyInThePresetFolder)
{
    // Refused: climbing out or into a subfolder with either slash, absolute paths, the bare dot
    // names, a trailing dot, characters Windows forbids in file names, control characters, and
    // Windows device names in any case, with or without an extension.
    const char* refused[] = { "../x", "../../x", "a/b", "/etc/passwd", "a\\b", "..\\..\\x", ".", "..", "x.", "a:b",
                              "what?", "a*b", "\"q\"", "<x>", "a|b", "tab\there", "line\nbreak", "CON", "nul.txt", "com1", "LPT9" };

    for (auto* name : refused)
        EXPECT_TRUE (presetNameProblem (name, presetFolder).isNotEmpty()) << name;

    // A name far past the limit is refused however plain its characters.
    EXPECT_TRUE (presetNameProblem (juce::String::repeatedString ("x", 250), presetFolder).isNotEmpty());

    // Accepted: an inner or leading dot, the extension typed into the name, COM0 (outside the
    // numbered device names refused above), names that only begin with a device word, a leading
    // minus, and non-ASCII letters.
    const char* accepted[] = { "Vox 1", "a.b", ".hidden", "x.tolmpreset", "COM0", "Console", "-6 dB", "Ünïcödé" };

    for (auto* name : accepted)
        EXPECT_TRUE (presetNameProblem (juce::CharPointer_UTF8 (name), presetFolder).isEmpty()) << name;
}

// The limit the name check keeps is the file system's own: the longest
// temporary file a save of the longest name can write fits, and that of a name
// one unit longer does not. A path's length is not limited here: the name at
// the limit passes in a folder whose path is longer than the Windows limit.
TEST (PresetFilesTest, TheLongestTemporaryFileOfTheLongestNameFitsAndOfOneUnitMoreDoesNot)
{
    const juce::TemporaryFile temporary;
    // A 255-unit folder name pushes the whole path past common path limits while each component
    // stays a legal name, so only the preset name's length is under test.
    const auto folder = temporary.getFile().getChildFile (juce::String::repeatedString ("f", 255));
    ASSERT_TRUE (folder.createDirectory());

    for (auto& c : presetNameCharacters)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (presetNameProblem (longestPresetName (c, folder), folder), juce::String());
        EXPECT_TRUE (presetNameProblem (shortestTooLongPresetName (c, folder), folder).contains ("too long for a file name"));
        // Creating real files shows the limit is the file system's: the longest name plus
        // longestTemporaryFileEnding can be created, and one unit more cannot.
        EXPECT_TRUE (folder.getChildFile (longestPresetName (c, folder) + longestTemporaryFileEnding).create().wasOk());
        EXPECT_FALSE (folder.getChildFile (shortestTooLongPresetName (c, folder) + longestTemporaryFileEnding).create().wasOk());
    }
}

TEST (PresetFilesTest, ThePresetFolderIsCreatedInTheProductFolder)
{
    // getPresetFolder creates the folder, so it must exist after the call.
    const auto folder = getPresetFolder();

    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder, productFolder().getChildFile ("Presets"));
}

class PresetFileReadTest : public ::testing::Test
{
protected:
    // Each test gets its own file with the preset extension; TemporaryFile deletes it when the
    // fixture goes.
    juce::TemporaryFile temporary { presetExtension };
    // A reference into temporary, so it must be declared after it to be initialised from a
    // constructed object.
    const juce::File& file = temporary.getFile();
};

TEST_F (PresetFileReadTest, ReadsBackWhatWasWritten)
{
    juce::ValueTree tree ("PARAMS");
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "fader" }, { "value", -6.5 } }), nullptr);

    ASSERT_TRUE (writeParameterTree (tree, file));
    const auto xml = readUntrustedXmlFile (file);

    ASSERT_NE (xml, nullptr);
    // isEquivalentTo compares names, properties and children, so the child and both its attributes
    // must come back.
    EXPECT_TRUE (juce::ValueTree::fromXml (*xml).isEquivalentTo (tree));
}

TEST_F (PresetFileReadTest, RefusesMissingMalformedAndOversizedFiles)
{
    EXPECT_EQ (readUntrustedXmlFile (file.getSiblingFile ("missing.tolmpreset")), nullptr);

    ASSERT_TRUE (file.replaceWithText ("not XML at all"));
    EXPECT_EQ (readUntrustedXmlFile (file), nullptr);

    // A well-formed document is refused whole once it declares an entity.
    ASSERT_TRUE (file.replaceWithText ("<!DOCTYPE x [<!ENTITY a \"b\">]><PARAMS/>"));
    EXPECT_EQ (readUntrustedXmlFile (file), nullptr);

    // An overlong form of "/", which only strict UTF-8 refuses.
    const char overlong[] = "<PARAMS><PARAM id=\"\xc0\xaf\" value=\"0\"/></PARAMS>";
    // replaceWithData writes the raw bytes; sizeof minus one leaves out the terminating zero.
    ASSERT_TRUE (file.replaceWithData (overlong, sizeof (overlong) - 1));
    EXPECT_EQ (readUntrustedXmlFile (file), nullptr);

    // A valid tree padded past the size limit.
    const auto padding = juce::String::repeatedString (" ", (int) maxUntrustedXmlBytes);
    ASSERT_TRUE (file.replaceWithText ("<PARAMS><PARAM id=\"fader\" value=\"0\"/></PARAMS>" + padding));
    EXPECT_EQ (readUntrustedXmlFile (file), nullptr);
}

TEST_F (PresetFileReadTest, AWriteThatCannotHappenReportsIt)
{
    ASSERT_TRUE (file.replaceWithText ("a file, not a folder"));

    // No file can be created inside a plain file, so the write must report false.
    EXPECT_FALSE (writeParameterTree (juce::ValueTree ("PARAMS"), file.getChildFile ("inside.tolmpreset")));
}
}
