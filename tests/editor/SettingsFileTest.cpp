#include "editor/PropertiesXml.h"
#include "editor/SettingsFile.h"
#include "tests/support/HostileFiles.h"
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
    const juce::StringArray knownKeys { "defaultScale", "meterSource", "showMeterValue" };

    // Every entry of the file on disk, known to the settings or not.
    std::map<juce::String, juce::String> written() const
    {
        return norvtolm::readPropertiesFile (file, [] (const juce::String&)
                                             { return true; });
    }
};

TEST_F (SettingsFileTest, ReadsTheKnownEntriesAndWritesEachChangeAtOnceWithTheOthers)
{
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (put (userFileCases[0], file));

    SettingsFile settings (file, knownKeys);
    EXPECT_EQ (settings.getValue ("defaultScale"), "1.5");
    EXPECT_EQ (settings.getIntValue ("meterSource"), 3);
    EXPECT_EQ (settings.getAllProperties().size(), 3);

    settings.setValue ("meterSource", 1);
    const std::map<juce::String, juce::String> expected { { "defaultScale", "1.5" }, { "meterSource", "1" }, { "showMeterValue", "1" } };
    EXPECT_EQ (written(), expected);
}

// A key is known only as written: another case is another key, which is
// neither read nor written back.
TEST_F (SettingsFileTest, KeysAreMatchedWithTheirCase)
{
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><VALUE name=\"MeterSource\" val=\"2\"/><VALUE name=\"DEFAULTSCALE\" val=\"1.5\"/></PROPERTIES>"));

    SettingsFile settings (file, knownKeys);
    EXPECT_EQ (settings.getAllProperties().size(), 0);

    settings.setValue ("meterSource", 1);
    const std::map<juce::String, juce::String> expected { { "meterSource", "1" } };
    EXPECT_EQ (written(), expected);
}

// JUCE's PropertiesFile parses every value with JUCE's XML parser when it
// saves, to store one that looks like XML as an element; an entry whose value
// holds a processing instruction followed by text would hang the save.
TEST_F (SettingsFileTest, AChangeWritesTheOtherValuesAsTheyAreWithoutParsingThem)
{
    const juce::String value = "<a><?note?>x</a>";
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><VALUE name=\"defaultScale\" val=\"&lt;a&gt;&lt;?note?&gt;x&lt;/a&gt;\"/></PROPERTIES>"));

    SettingsFile settings (file, knownKeys);
    ASSERT_EQ (settings.getValue ("defaultScale"), value);
    {
        const Watchdog watchdog ("writing a settings file");
        settings.setValue ("meterSource", 1);
    }

    EXPECT_EQ (written()["defaultScale"], value);
}

// Nothing is written when the object goes, at the latest when the module
// unloads: by then the user's folder may be gone (a test's temporary home), and
// writing would make it again.
TEST_F (SettingsFileTest, AFileWithNothingChangedIsNeverWritten)
{
    {
        SettingsFile settings (file, knownKeys);
        settings.getDoubleValue ("defaultScale", 1.0);
    }
    EXPECT_FALSE (folder.exists());

    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (put (userFileCases[0], file));
    const auto before = onDisk (file);
    ASSERT_TRUE (file.setLastModificationTime (juce::Time (2001, 0, 1, 0, 0)));
    {
        SettingsFile settings (file, knownKeys);
        settings.setValue ("meterSource", settings.getValue ("meterSource"));
    }
    EXPECT_EQ (onDisk (file), before);
    EXPECT_EQ (file.getLastModificationTime(), juce::Time (2001, 0, 1, 0, 0));
}

// Every file of the hostile-file table: a file that is read gives its known
// entries alone; one that cannot be read counts as absent. Either stays as it
// is: it is not repaired on opening, only replaced when a setting changes.
TEST_F (SettingsFileTest, AFileGivesItsKnownEntriesOrNoneAndIsReplacedOnlyByAChange)
{
    ASSERT_TRUE (folder.createDirectory());

    for (const auto& c : userFileCases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (put (c, file));
        const auto before = onDisk (file);
        {
            const Watchdog watchdog (c.what, readingLimit);
            SettingsFile settings (file, knownKeys);

            EXPECT_EQ (settings.getAllProperties().size(), c.isRead ? 3 : 0);
            EXPECT_EQ (settings.getValue ("defaultScale"), c.isRead ? "1.5" : "");
        }
        EXPECT_TRUE (onDisk (file) == before);

        SettingsFile settings (file, knownKeys);
        settings.setValue ("meterSource", 2);
        EXPECT_EQ (settings.getIntValue ("meterSource"), 2);

        if (file.isDirectory())
            EXPECT_TRUE (onDisk (file) == before); // not written, and the change holds for the session
        else
            EXPECT_EQ (written().size(), c.isRead ? 3u : 1u);

        file.deleteRecursively();
    }
}
}
