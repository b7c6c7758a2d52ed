#include "tests/editor/EditorFixture.h"

#include "editor/presets/PresetFiles.h"
#include "processor/UntrustedXml.h"
#include "tests/support/PresetNameLengths.h"

// Under Wine the window's files go where they go on Windows: into the maker's
// folder in the roaming application-data folder, which Windows names in
// %APPDATA%. Each Windows run has a Wine prefix of its own, and the JUCE test
// programs in it take turns, so the folder is this test's alone.

namespace
{
class AppDataFilesTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (roamingFolder().isDirectory()) << "APPDATA is \"" << roamingFolder().getFullPathName() << "\"";
        openEditor();
        norvtolm::getPresetFolder().deleteRecursively();
    }

    void TearDown() override { makerFolder().deleteRecursively(); }

    // The folder as Windows names it to every program, apart from JUCE.
    static juce::File roamingFolder() { return juce::File (juce::SystemStats::getEnvironmentVariable ("APPDATA", {})); }
    static juce::File makerFolder() { return roamingFolder().getChildFile ("Norv Audio"); }
};
} // namespace

TEST_F (AppDataFilesTest, TheSettingsAPresetAndTheStartupDefaultLandInTheRoamingApplicationDataFolder)
{
    editor->selectEditorScale (1.5f);
    editor->saveStartupDefault();
    ASSERT_TRUE (savePresetAs ("Vox 1"));

    EXPECT_TRUE (makerFolder().getChildFile ("Sarnel Channel.settings").existsAsFile());
    EXPECT_TRUE (makerFolder().getChildFile ("Tolm Channel").getChildFile ("startup-default.xml").existsAsFile());
    EXPECT_TRUE (makerFolder().getChildFile ("Tolm Channel").getChildFile ("Presets").getChildFile ("Vox 1.tolmpreset").existsAsFile());
    EXPECT_EQ (norvtolm::readDefaultScale(), 1.5f);
}

TEST_F (AppDataFilesTest, PresetNamesWithABackslashOrAColonAreRefused)
{
    for (auto* name : { "a\\b", "..\\escape", "a:b", "C:\\x" })
        EXPECT_FALSE (savePresetAs (name)) << name;

    EXPECT_EQ (norvtolm::getPresetFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (roamingFolder().getChildFile ("escape.tolmpreset").exists(), false);
    EXPECT_FALSE (juce::File ("C:\\x.tolmpreset").exists());
}

// Windows counts the length of a file name and of a path in UTF-16 code units,
// so a name may hold 3 times as many characters of 3 bytes of UTF-8 (and 1
// UTF-16 unit) as on Linux. In the preset folder a name meets the path's
// limit first (JUCE opens files without the long-path prefix), in a drive's
// root folder the file name's, which the check alone is tried on. Wine keeps
// the files on the Linux file system beneath it, which counts bytes of UTF-8
// and cuts longer names short: the longest names that fit it too are saved
// and read back, the others only checked.
TEST_F (AppDataFilesTest, TheLongestPresetNameCountsUtf16UnitsAndOneUnitMoreIsRefused)
{
    const auto folder = norvtolm::getPresetFolder();
    const juce::File driveRoot ("C:\\");
    ASSERT_LT (presetNameRoom (folder), presetNameRoom (driveRoot)) << folder.getFullPathName();

    for (auto& c : presetNameCharacters)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (norvtolm::presetNameProblem (longestPresetName (c, driveRoot), driveRoot), juce::String());
        EXPECT_TRUE (norvtolm::presetNameProblem (shortestTooLongPresetName (c, driveRoot), driveRoot).contains ("too long for a file name"));
        EXPECT_TRUE (savePresetRefusal (shortestTooLongPresetName (c, folder)).contains ("too long for the preset folder's path"));

        const auto longest = longestPresetName (c, folder);

        if ((longest + longestTemporaryFileEnding).getNumBytesAsUTF8() > (size_t) fileNameLimit)
        {
            EXPECT_EQ (norvtolm::presetNameProblem (longest, folder), juce::String());
            continue;
        }

        ASSERT_TRUE (savePresetAs (longest));
        const auto xml = readUntrustedXmlFile (folder.getChildFile (longest + norvtolm::presetExtension));
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (juce::ValueTree::fromXml (*xml).isEquivalentTo (processor.apvts.copyState()));
    }
}

// The Linux drive beneath Wine takes names of up to 255 bytes of UTF-8,
// however Windows counts them: these names pass the check in UTF-16 units,
// and their temporary files' names, of 257 bytes or more, cannot be written.
// The dialog comes back with the reason, the name kept, and nothing written.
TEST_F (AppDataFilesTest, ANameTheDriveRefusesBringsTheDialogBackWithTheReasonAndTheName)
{
    const std::tuple<const char*, const char*, int> cases[] = {
        { "CJK characters", "\xe9\x9f\xb3", 100 },
        { "emoji (UTF-16 surrogate pairs)", "\xf0\x9f\x8e\xb9", 60 },
    };
    const auto folder = norvtolm::getPresetFolder();

    for (auto [what, character, count] : cases)
    {
        SCOPED_TRACE (what);
        const auto name = juce::String::repeatedString (juce::CharPointer_UTF8 (character), count);
        ASSERT_EQ (norvtolm::presetNameProblem (name, folder), juce::String());

        EXPECT_TRUE (savePresetRefusal (name).contains ("The preset could not be written to\n" + folder.getFullPathName()));
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}
