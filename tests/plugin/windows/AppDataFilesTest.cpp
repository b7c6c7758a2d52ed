#include "tests/editor/EditorFixture.h"

#include "editor/presets/PresetFiles.h"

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
