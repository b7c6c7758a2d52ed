/*
 * Tests the editor's settings functions against the process's one settings file: where the file
 * lies, the defaults for missing keys, that each save is on disk when it returns, and that scale
 * and meter source are limited both when written and when read. SetUp clears the shared settings
 * before each test. onDisk reads the file through a separate PropertiesFile, as another process
 * would.
 */
#include "editor/EditorSettings.h"
#include "processor/MakerFolders.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

namespace
{
using namespace norvtolm;

// The settings file of the process, emptied before each test; HOME points at a
// temporary folder for the whole test program.
class EditorSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { getGlobalSettings().clear(); }

    // What the file on disk holds now, read as another process would.
    static juce::String onDisk (const char* key)
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        // A fresh reader on the same path sees only what reached the disk, not the shared object's
        // memory. getValue gives an empty string for a missing key.
        return juce::PropertiesFile (settingsFile(), options).getValue (key);
    }

    static juce::File settingsFile() { return userMakerFolder().getChildFile ("Sarnel Channel.settings"); }
};

TEST_F (EditorSettingsTest, TheFileLiesInTheMakersFolderOfTheUsersConfiguration)
{
    saveMeterSource (1);

    EXPECT_TRUE (settingsFile().existsAsFile());
    // The file's folder is the maker's folder, which itself lies in .config under HOME.
    EXPECT_EQ (settingsFile().getParentDirectory().getFileName(), "Norv Audio");
    EXPECT_EQ (settingsFile().getParentDirectory().getParentDirectory().getFileName(), ".config");
}

TEST_F (EditorSettingsTest, MissingKeysGiveTheDefaults)
{
    EXPECT_EQ (readDefaultScale(), 1.0f);
    EXPECT_EQ (readMeterSource(), outputPeak);
    EXPECT_FALSE (readShowMeterValue());
}

TEST_F (EditorSettingsTest, EveryWriteIsOnDiskWhenItReturns)
{
    saveDefaultScale (1.5f);
    EXPECT_EQ (onDisk ("defaultScale").getDoubleValue(), 1.5);

    saveMeterSource (inputRms);
    // inputRms is stored as the number 3.
    EXPECT_EQ (onDisk ("meterSource"), "3");

    saveShowMeterValue (true);
    EXPECT_TRUE (onDisk ("showMeterValue").getIntValue() != 0);
}

TEST_F (EditorSettingsTest, ScalesAndSourcesAreLimitedOnWritingAndOnReading)
{
    // Writes are clamped to 1 to 2: 3.0 is stored as 2.0, and 0.5 as 1.0.
    saveDefaultScale (3.0f);
    EXPECT_EQ (onDisk ("defaultScale").getDoubleValue(), 2.0);
    saveDefaultScale (0.5f);
    EXPECT_EQ (onDisk ("defaultScale").getDoubleValue(), 1.0);

    // On reading, 1.75 passes and 3 clamps to 2. Anything that is not a plain finite number reads
    // as 1.0, including nan, inf, trailing words or an exponent past int range.
    const std::pair<const char*, float> storedScales[] = { { "3", 2.0f }, { "0.5", 1.0f }, { "1.75", 1.75f }, { "nan", 1.0f }, { "inf", 1.0f }, { "-inf", 1.0f }, { "words", 1.0f }, { "1.5 times", 1.0f }, { "1e2147483649", 1.0f } };

    for (auto& [stored, read] : storedScales)
    {
        getGlobalSettings().setValue ("defaultScale", stored);
        EXPECT_EQ (readDefaultScale(), read) << stored;
    }

    // 7 is above the largest source, so it is kept as inputRms (3).
    saveMeterSource (7);
    EXPECT_EQ (readMeterSource(), inputRms);

    // Reading clamps to the range of sources: negatives, empty text and words give outputPeak,
    // "2.7" gives inputPeak and "1e9" gives inputRms.
    const std::pair<const char*, int> storedSources[] = { { "-2", outputPeak }, { "2", inputPeak }, { "2.7", inputPeak }, { "1e9", inputRms }, { "-2147483648", outputPeak }, { "-2147483649", outputPeak }, { "words", outputPeak }, { "", outputPeak } };

    for (auto& [stored, read] : storedSources)
    {
        getGlobalSettings().setValue ("meterSource", stored);
        EXPECT_EQ (readMeterSource(), read) << stored;
    }
}
}
