#include "MenuText.h"

#include "editor/EditorSettings.h"
#include "editor/TolmEditor.h"
#include "editor/layout/DesignSettings.h"
#include "processor/MakerFolders.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <tuple>

// The window with each file of the hostile-file table in place of its
// settings file or its per-user layout file: it opens, with the defaults,
// and writes nothing; a well-formed file applies.
//
// The window reads these files once per process, when it first opens, so
// each case needs a process of its own: CTest runs every case in one. A case
// that finds a window opened before it in the same process skips.

namespace
{
enum class UserFile
{
    settings,
    layout
};

class WindowFilesTest : public ::testing::TestWithParam<std::tuple<size_t, UserFile>>
{
protected:
    ~WindowFilesTest() override { userMakerFolder().deleteRecursively(); }

    static juce::File fileOf (UserFile kind)
    {
        return userMakerFolder().getChildFile (kind == UserFile::settings ? norvtolm::settingsFileName : norvsum::DesignSettings::layoutFileName);
    }
};

TEST_P (WindowFilesTest, TheWindowOpensWithTheDefaultsUnlessTheFileIsWellFormed)
{
    static bool aWindowHasOpened = false;

    if (std::exchange (aWindowHasOpened, true))
        GTEST_SKIP() << "the files were read by an earlier case in this process";

    const auto& [index, kind] = GetParam();
    const auto& c = userFileCases[index];
    const auto file = fileOf (kind);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (put (c, file));
    const auto before = onDisk (file);

    const bool settingsApply = c.isRead && kind == UserFile::settings;
    const bool layoutApplies = c.isRead && kind == UserFile::layout;

    TolmStripProcessor processor;
    {
        const Watchdog watchdog ("opening the window");
        TolmEditor window (processor);

        EXPECT_EQ (window.getWidth(), settingsApply ? 705 : 470);
        EXPECT_EQ (tickedItems (window.buildContextMenu()), settingsApply ? "150 % (x)|RMS (x)|Show dB value (x)" : "100 % (x)|Peak (x)");
        ASSERT_NE (window.findChildWithID ("tolm_compThr"), nullptr);
        EXPECT_EQ (window.findChildWithID ("tolm_compThr")->getBounds(), layoutApplies ? juce::Rectangle<int> (10, 20, 88, 84) : juce::Rectangle<int> (60, 232, 88, 84));
    }

    EXPECT_TRUE (onDisk (file) == before);
}

std::string caseName (const ::testing::TestParamInfo<std::tuple<size_t, UserFile>>& info)
{
    const auto& [index, kind] = info.param;
    const auto what = juce::String (userFileCases[index].what).retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789 ").toUpperCase().replaceCharacter (' ', '_');
    return juce::String (kind == UserFile::settings ? "Settings_" : "Layout_").toStdString() + what.toStdString();
}

INSTANTIATE_TEST_SUITE_P (UserFiles,
                          WindowFilesTest,
                          ::testing::Combine (::testing::Range<size_t> (0, std::size (userFileCases)),
                                              ::testing::Values (UserFile::settings, UserFile::layout)),
                          caseName);
}
