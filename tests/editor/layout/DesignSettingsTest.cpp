/*
 * Tests how a DesignSettings store resolves an element's bounds. The per-user layout file comes
 * first, then the all-users file, then the defaultBounds map, and last the caller's fallback. Each
 * case writes temporary files in JUCE's XML properties format, builds a store from their paths and
 * asks boundsFor for one id. Other tests show that a store does not pick up a file rewritten after
 * construction and that neither file is written. They also show that unreadable files from the
 * hostile-file table count as absent. On Linux a final test shows the process-wide instance
 * reading the user's configuration folder.
 */
#include "editor/layout/DesignSettings.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <limits>

using norvsum::DesignSettings;

namespace
{
// A layout file as a user or an installer writes it: JUCE's XML properties
// format with one entry.
void writeLayoutFile (const juce::File& file, const juce::String& key, const juce::String& value)
{
    // This is JUCE's properties XML: a PROPERTIES root with one VALUE child per key, holding the
    // key in "name" and the text in "val".
    juce::XmlElement properties ("PROPERTIES");
    auto* entry = properties.createNewChildElement ("VALUE");
    entry->setAttribute ("name", key);
    entry->setAttribute ("val", value);
    // A fatal assertion here only returns from this helper; the failure is still recorded against
    // the calling test.
    ASSERT_TRUE (properties.writeTo (file));
}

struct LayoutCase
{
    const char* what;
    const char* id;
    const char* userKey; // nullptr: no per-user file
    const char* userValue;
    const char* allUsersValue; // under "layout_" + id; nullptr: no all-users file
    juce::Rectangle<int> expected;
};

// This matches the fader row of the built-in table; each case puts it into defaultBounds by hand.
const juce::Rectangle<int> builtInRow { 353, 92, 74, 433 };
// Unlike every other value in the table, so a case that ends at the fallback is plain to see.
const juce::Rectangle<int> fallback { 7, 8, 9, 10 };
// These are the expected results when a number in the file lies outside int's range.
constexpr auto intMax = std::numeric_limits<int>::max();
constexpr auto intMin = std::numeric_limits<int>::min();
}

TEST (DesignSettingsTest, TakesTheUserEntryThenTheAllUsersEntryThenTheBuiltInRowThenTheFallback)
{
    // The table fixes the parsing rules. A value must split on commas into exactly four tokens, so
    // "1,2,3,4," with its fifth empty token is rejected. Leading digits and a sign are read and
    // the rest of a token ignored, so "3.7" gives 3 and "-5e2" gives -5. A user entry that exists
    // but is rejected does not fall through to the all-users entry; it goes straight to the
    // built-in row.
    const LayoutCase cases[] = {
        { "no files: the built-in row", "tolm_fader", nullptr, nullptr, nullptr, builtInRow },
        { "no files and no row: the fallback", "tolm_capInput", nullptr, nullptr, nullptr, fallback },
        { "a user entry wins over the built-in row", "tolm_fader", "layout_tolm_fader", "10,20,30,40", nullptr, { 10, 20, 30, 40 } },
        { "a user entry for an id without a row", "tolm_capInput", "layout_tolm_capInput", "1,2,3,4", nullptr, { 1, 2, 3, 4 } },
        { "an all-users entry applies", "tolm_fader", nullptr, nullptr, "11,21,31,41", { 11, 21, 31, 41 } },
        { "the user entry wins over the all-users entry", "tolm_fader", "layout_tolm_fader", "10,20,30,40", "11,21,31,41", { 10, 20, 30, 40 } },
        { "a user entry for another id leaves the all-users entry", "tolm_fader", "layout_tolm_outMeter", "10,20,30,40", "11,21,31,41", { 11, 21, 31, 41 } },
        { "three numbers are ignored", "tolm_fader", "layout_tolm_fader", "1,2,3", nullptr, builtInRow },
        { "a trailing comma gives five tokens, ignored", "tolm_fader", "layout_tolm_fader", "1,2,3,4,", nullptr, builtInRow },
        { "a bad user entry hides the all-users entry", "tolm_fader", "layout_tolm_fader", "1,2,3", "11,21,31,41", builtInRow },
        { "an empty user entry hides the all-users entry", "tolm_fader", "layout_tolm_fader", "", "11,21,31,41", builtInRow },
        { "adjacent commas give an empty token read as 0", "tolm_fader", "layout_tolm_fader", "1,,3,4", nullptr, { 1, 0, 3, 4 } },
        { "spaces around the numbers", "tolm_fader", "layout_tolm_fader", " 1 ,  2,3 , 4 ", nullptr, { 1, 2, 3, 4 } },
        { "words without digits read as 0", "tolm_fader", "layout_tolm_fader", "left,top,wide,high", nullptr, { 0, 0, 0, 0 } },
        { "digits before other characters, fractions, signs", "tolm_fader", "layout_tolm_fader", "12px,3.7,-5e2,+4", nullptr, { 12, 3, -5, 4 } },
        { "a key in another letter case does not match", "tolm_fader", "layout_TOLM_FADER", "1,2,3,4", nullptr, builtInRow },
        { "numbers beyond int saturate", "tolm_fader", "layout_tolm_fader", "2147483648,-2147483649,99999999999999999999,-99999999999999999999", nullptr, { intMax, intMin, intMax, intMin } },
        { "zero and negative sizes are returned as they are", "tolm_fader", "layout_tolm_fader", "5,6,0,-7", nullptr, { 5, 6, 0, -7 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Fresh files are made for each case, so nothing carries over, and a file a case does not
        // write stays absent.
        const juce::TemporaryFile userFile (".layout"), allUsersFile (".layout");

        if (c.userKey != nullptr)
            writeLayoutFile (userFile.getFile(), c.userKey, c.userValue);

        if (c.allUsersValue != nullptr)
            writeLayoutFile (allUsersFile.getFile(), juce::String ("layout_") + c.id, c.allUsersValue);

        DesignSettings store (userFile.getFile(), allUsersFile.getFile());
        // Only tolm_fader gets a built-in row, so tolm_capInput reaches the fallback when no file
        // names it.
        store.defaultBounds["tolm_fader"] = builtInRow;

        // The rectangles are compared as strings so that a failure prints readable coordinates.
        EXPECT_EQ (store.boundsFor (c.id, fallback).toString(), c.expected.toString());
    }
}

TEST (DesignSettingsTest, ReadsTheLayoutFilesOnceAndNeverWritesThem)
{
    const juce::TemporaryFile userFile (".layout"), allUsersFile (".layout");
    writeLayoutFile (userFile.getFile(), "layout_tolm_fader", "1,2,3,4");

    {
        DesignSettings store (userFile.getFile(), allUsersFile.getFile());
        // Rectangle::toString gives "x y w h" separated by spaces.
        EXPECT_EQ (store.boundsFor ("tolm_fader", fallback).toString(), "1 2 3 4");

        // The file is rewritten after the store was built; the unchanged answer shows the store
        // does not read it again.
        writeLayoutFile (userFile.getFile(), "layout_tolm_fader", "5,6,7,8");
        EXPECT_EQ (store.boundsFor ("tolm_fader", fallback).toString(), "1 2 3 4");
    }

    // The test never wrote the all-users file, so its absence shows the store did not create it.
    // The user file still holding the second write shows the store did not write it back when
    // destroyed.
    EXPECT_FALSE (allUsersFile.getFile().exists());
    EXPECT_TRUE (userFile.getFile().loadFileAsString().contains ("5,6,7,8"));
}

// Either layout file, for each file of the hostile-file table, applies when it
// is read and counts as absent otherwise, when the other file and the built-in
// rows apply; it is left as it is.
TEST (DesignSettingsTest, ALayoutFileThatCannotBeReadCountsAsAbsentAndIsNeverWritten)
{
    struct Role
    {
        const char* what;
        bool isUserFile;
        juce::Rectangle<int> whenAbsent;
    };

    // With a bad user file, the all-users entry written below should apply and give 11,21,31,41.
    // With a bad all-users file nothing else names tolm_compThr, so the fallback applies.
    const Role roles[] = { { "as the all-users file", false, fallback }, { "as the user file, over an all-users entry", true, { 11, 21, 31, 41 } } };

    for (const auto& c : userFileCases)
    {
        for (const auto& role : roles)
        {
            SCOPED_TRACE (juce::String (c.what) + " " + role.what);
            const juce::TemporaryFile userFile (".layout"), allUsersFile (".layout");
            const auto& file = role.isUserFile ? userFile.getFile() : allUsersFile.getFile();
            // The hostile file goes into the position the role names; the other file stays absent
            // unless written below.
            ASSERT_TRUE (put (c, file));

            if (role.isUserFile)
                writeLayoutFile (allUsersFile.getFile(), "layout_tolm_compThr", "11,21,31,41");

            // The file's state is taken before the store exists; the inner scope below ends with
            // the store destroyed, so the check after it covers the whole life of the store.
            const auto before = onDisk (file);
            {
                const Watchdog watchdog (c.what, readingLimit);
                DesignSettings store (userFile.getFile(), allUsersFile.getFile());

                // When the case is read, the entry the hostile file carries gives 10,20,88,84;
                // otherwise the role's whenAbsent applies.
                EXPECT_EQ (store.boundsFor ("tolm_compThr", fallback), c.isRead ? juce::Rectangle<int> (10, 20, 88, 84) : role.whenAbsent);
            }
            EXPECT_TRUE (onDisk (file) == before);
        }
    }
}

#if JUCE_LINUX
// The test main points HOME at a temporary folder, so this file is temporary
// too. The process-wide store reads its files on its first request, which is
// this test's (CTest runs every test in a process of its own).
TEST (DesignSettingsTest, TheProcessWideStoreReadsTheLayoutFileInTheUsersConfigurationFolder)
{
    // "~" resolves against HOME, so this is the user's configuration folder under the temporary
    // home.
    const auto userLayout = juce::File ("~/.config/Norv Audio/NorvCaldmere.layout");
    ASSERT_TRUE (userLayout.getParentDirectory().createDirectory());
    writeLayoutFile (userLayout, "layout_tolm_fader", "1,2,3,4");

    // This must be the instance's first request in the process; an earlier one would have read
    // before the file existed.
    EXPECT_EQ (DesignSettings::instance().boundsFor ("tolm_fader", fallback).toString(), "1 2 3 4");
    // The file is deleted so it does not outlive the test.
    userLayout.deleteFile();
}
#endif
