#include "tests/editor/EditorFixture.h"

#include "editor/layout/DesignSettings.h"

// Under Wine the layout file for all users is read where Windows keeps data
// for all users, the maker's folder in ProgramData, which Windows names in
// %ProgramData%; an entry of the per-user file in the roaming folder wins over
// its entry there. The window reads both files once per process, when it first
// opens: this program opens no other window.

namespace
{
juce::File makerFolderIn (const char* variable)
{
    return juce::File (juce::SystemStats::getEnvironmentVariable (variable, {})).getChildFile ("Norv Audio");
}

void writeLayoutFile (const juce::File& folder, const juce::StringPairArray& entries)
{
    juce::PropertySet properties;
    properties.getAllProperties().addArray (entries);
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (properties.createXml ("PROPERTIES")->writeTo (folder.getChildFile (norvsum::DesignSettings::layoutFileName)));
}

class AllUsersLayoutTest : public EditorFixture
{
protected:
    void TearDown() override
    {
        for (auto* variable : { "ProgramData", "APPDATA" })
            makerFolderIn (variable).getChildFile (norvsum::DesignSettings::layoutFileName).deleteFile();
    }
};
} // namespace

TEST_F (AllUsersLayoutTest, TheAllUsersFileIsReadFromProgramDataAndAPerUserEntryWinsOverIt)
{
    ASSERT_TRUE (makerFolderIn ("ProgramData").getParentDirectory().isDirectory())
        << "ProgramData is \"" << makerFolderIn ("ProgramData").getParentDirectory().getFullPathName() << "\"";

    juce::StringPairArray allUsers, perUser;
    allUsers.set ("layout_tolm_compThr", "10,20,88,84");
    allUsers.set ("layout_tolm_compRatio", "110,20,88,84");
    perUser.set ("layout_tolm_compRatio", "210,20,88,84");
    writeLayoutFile (makerFolderIn ("ProgramData"), allUsers);
    writeLayoutFile (makerFolderIn ("APPDATA"), perUser);

    openEditor();

    EXPECT_EQ (child ("tolm_compThr").getBounds(), juce::Rectangle<int> (10, 20, 88, 84));
    EXPECT_EQ (child ("tolm_compRatio").getBounds(), juce::Rectangle<int> (210, 20, 88, 84));
}
