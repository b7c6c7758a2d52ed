#include "editor/PropertiesXml.h"
#include "editor/SettingsFile.h"
#include "tests/editor/HostileFiles.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

namespace
{
using norvtolm::SettingsFile;

// A settings file in a folder of its own in the temporary folder; the folder
// does not exist until something is put there.
class SettingsFileTest : public ::testing::Test
{
protected:
    ~SettingsFileTest() override { folder.deleteRecursively(); }

    const juce::File folder = juce::File::createTempFile ("settings");
    const juce::File file = folder.getChildFile ("Sarnel Channel.settings");
};

TEST_F (SettingsFileTest, ReadsTheEntriesAndWritesEachChangeAtOnceKeepingTheOthers)
{
    ASSERT_TRUE (folder.createDirectory());
    userFileCases[0].put (file);

    SettingsFile settings (file);
    EXPECT_EQ (settings.getValue ("defaultScale"), "1.5");
    EXPECT_EQ (settings.getIntValue ("meterSource"), 3);

    settings.setValue ("meterSource", 1);
    const auto written = norvtolm::readPropertiesFile (file);

    EXPECT_EQ (written.getIntValue ("meterSource"), 1);
    EXPECT_EQ (written.getValue ("defaultScale"), "1.5");
    EXPECT_EQ (written.getValue ("layout_tolm_compThr"), "10,20,88,84");
}

// JUCE's PropertiesFile parses every value with JUCE's XML parser when it
// saves, to store one that looks like XML as an element; an entry whose value
// holds a processing instruction followed by text would hang the save.
TEST_F (SettingsFileTest, AChangeWritesTheOtherValuesAsTheyAreWithoutParsingThem)
{
    const juce::String value = "<a><?note?>x</a>";
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><VALUE name=\"other\" val=\"&lt;a&gt;&lt;?note?&gt;x&lt;/a&gt;\"/></PROPERTIES>"));

    SettingsFile settings (file);
    ASSERT_EQ (settings.getValue ("other"), value);
    {
        const Watchdog watchdog ("writing a settings file");
        settings.setValue ("meterSource", 1);
    }

    EXPECT_EQ (norvtolm::readPropertiesFile (file).getValue ("other"), value);
}

// Nothing is written when the object goes, at the latest when the module
// unloads: by then the user's folder may be gone (a test's temporary home), and
// writing would make it again.
TEST_F (SettingsFileTest, AFileWithNothingChangedIsNeverWritten)
{
    {
        SettingsFile settings (file);
        settings.getDoubleValue ("defaultScale", 1.0);
    }
    EXPECT_FALSE (folder.exists());

    ASSERT_TRUE (folder.createDirectory());
    userFileCases[0].put (file);
    const auto before = onDisk (file);
    ASSERT_TRUE (file.setLastModificationTime (juce::Time (2001, 0, 1, 0, 0)));
    {
        SettingsFile settings (file);
        settings.setValue ("meterSource", settings.getValue ("meterSource"));
    }
    EXPECT_EQ (onDisk (file), before);
    EXPECT_EQ (file.getLastModificationTime(), juce::Time (2001, 0, 1, 0, 0));
}

// A file that cannot be read counts as absent and stays as it is: it is not
// repaired on opening, only replaced when a setting changes.
TEST_F (SettingsFileTest, AFileThatCannotBeReadHasNoEntriesAndIsReplacedOnlyByAChange)
{
    ASSERT_TRUE (folder.createDirectory());

    for (const auto& c : userFileCases)
    {
        if (c.isRead)
            continue;

        SCOPED_TRACE (c.what);
        c.put (file);
        const auto before = onDisk (file);
        {
            const Watchdog watchdog ("reading a settings file");
            SettingsFile settings (file);

            EXPECT_EQ (settings.getAllProperties().size(), 0);
        }
        EXPECT_TRUE (onDisk (file) == before);

        SettingsFile settings (file);
        settings.setValue ("meterSource", 2);
        EXPECT_EQ (settings.getIntValue ("meterSource"), 2);

        if (file.isDirectory())
            EXPECT_TRUE (onDisk (file) == before); // not written, and the change holds for the session
        else
        {
            auto written = norvtolm::readPropertiesFile (file);
            EXPECT_EQ (written.getAllProperties().size(), 1);
            EXPECT_EQ (written.getIntValue ("meterSource"), 2);
        }

        file.deleteRecursively();
    }
}
}
