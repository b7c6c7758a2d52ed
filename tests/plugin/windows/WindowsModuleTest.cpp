#include "tests/plugin/vst3/WindowPlaces.h"
#include "tests/plugin/vst3/XScreen.h"
#include "tests/plugin/windows/CrossingRuns.h"
#include "tests/plugin/windows/WineProgram.h"

#include "editor/EditorSettings.h"
#include "editor/layout/DesignSettings.h"
#include "processor/MakerFolders.h"
#include "processor/TolmStripProcessor.h"
#include "tests/support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// The Windows modules of the Windows build, run under Wine by the Windows
// host program, against the Linux modules of this build in this process: the
// same output, the same sessions both ways, and the window used through the X
// server as a user uses it.

namespace
{
// How far the Windows module's output may be from the Linux module's. The
// strip is the same code on both, but the C runtimes' maths functions (exp,
// pow, tan, tanh and the like, which build the circuit tables and the filters)
// may round their last bit differently, and the strip carries such a bit on
// through its feedback: the filters, the detector, the circuit's Newton steps,
// and most in overload, where the stages' antialiasing divides by the small
// step between two samples. The limits lie far below anything a listener or a
// meter could tell, and far above the differences seen (the test prints
// them), while a real fault of the Windows build (a stage, a coefficient or a
// parameter gone wrong) moves the output by -40 dB or more.
constexpr double peakDifferenceLimitDb = -60.0;   // the largest difference, against the output's peak
constexpr double differencePowerLimitDb = -100.0; // the difference's power, against the output's

double decibels (double ratio)
{
    return ratio > 0.0 ? 20.0 * std::log10 (ratio) : -400.0;
}

// A Windows program's run, its output when it went wrong.
juce::String runTool (const juce::StringArray& arguments)
{
    WineProgram program (arguments);
    const auto ended = program.waitForExit();
    EXPECT_TRUE (ended) << "wine_host_tool " << arguments.joinIntoString (" ") << " did not end: " << program.output();
    EXPECT_EQ (program.exitCode(), 0u) << "wine_host_tool " << arguments.joinIntoString (" ") << ": " << program.output();
    return program.output();
}

juce::MemoryBlock fileContents (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}
} // namespace

TEST (WindowsModuleTest, GoldenCasesComeOutOfTheWindowsModuleAsOutOfTheLinuxModule)
{
    for (int index = 0; index < crossing::numGoldenCases(); ++index)
    {
        SCOPED_TRACE (crossing::goldenCaseName (index));
        const juce::TemporaryFile file;
        runTool ({ "render", juce::String (index), WineProgram::windowsPath (file.getFile()) });

        const auto onLinux = crossing::renderGoldenCase (index);
        const auto windowsData = fileContents (file.getFile());
        ASSERT_FALSE (onLinux.empty());
        ASSERT_EQ (windowsData.getSize(), onLinux.size() * sizeof (float));
        const auto* onWindows = static_cast<const float*> (windowsData.getData());

        size_t identical = 0;
        double peak = 0.0, largest = 0.0, power = 0.0, differencePower = 0.0;

        for (size_t i = 0; i < onLinux.size(); ++i)
        {
            const double a = onLinux[i], b = onWindows[i];
            peak = std::max (peak, std::abs (a));
            power += a * a;

            if (std::memcmp (&onLinux[i], &onWindows[i], sizeof (float)) == 0)
            {
                ++identical;
                continue;
            }

            ASSERT_TRUE (std::isfinite (a) && std::isfinite (b)) << "sample " << i << ": " << a << " against " << b;
            largest = std::max (largest, std::abs (a - b));
            differencePower += (a - b) * (a - b);
        }

        const auto peakDifferenceDb = decibels (largest / peak);
        const auto differencePowerDb = decibels (std::sqrt (differencePower / power));
        std::cout << crossing::goldenCaseName (index) << ": " << identical << " of " << onLinux.size()
                  << " samples bit-identical; largest difference " << largest << ", " << peakDifferenceDb
                  << " dB against the peak; difference power " << differencePowerDb << " dB against the output's" << std::endl;
        EXPECT_LE (peakDifferenceDb, peakDifferenceLimitDb);
        EXPECT_LE (differencePowerDb, differencePowerLimitDb);
    }
}

TEST (WindowsModuleTest, SessionsCrossBetweenTheLinuxAndTheWindowsModuleWhole)
{
    const auto sessionWindow = "window " + juce::String (juce::roundToInt (crossing::sessionScale * windowPlaces::designWidth))
                               + " x " + juce::String (juce::roundToInt (crossing::sessionScale * windowPlaces::designHeight));

    // Saved by the Linux module, restored by the Windows one.
    const juce::TemporaryFile fromLinux;
    const auto linuxSession = crossing::savedSession();
    ASSERT_GT (linuxSession.getSize(), 0u);
    ASSERT_TRUE (fromLinux.getFile().replaceWithData (linuxSession.getData(), linuxSession.getSize()));

    const auto restoredByLinux = crossing::restoredSession (linuxSession);
    EXPECT_TRUE (restoredByLinux.contains (sessionWindow)) << restoredByLinux.joinIntoString ("\n");
    const juce::TemporaryFile shownByWindows;
    runTool ({ "restore-session", WineProgram::windowsPath (fromLinux.getFile()), WineProgram::windowsPath (shownByWindows.getFile()) });
    EXPECT_EQ (shownByWindows.getFile().loadFileAsString(), restoredByLinux.joinIntoString ("\n"));

    // Saved by the Windows module, restored by the Linux one.
    const juce::TemporaryFile fromWindows;
    runTool ({ "save-session", WineProgram::windowsPath (fromWindows.getFile()) });
    const auto windowsSession = fileContents (fromWindows.getFile());
    ASSERT_GT (windowsSession.getSize(), 0u);

    const auto restoredFromWindows = crossing::restoredSession (windowsSession);
    EXPECT_EQ (restoredFromWindows.joinIntoString ("\n"), restoredByLinux.joinIntoString ("\n"));
}

// A FIFO, which no program writes to, and a link to /dev/zero, which reads
// without end, at each place the Windows module reads a file from outside:
// the startup default, the settings file, and the layout files of the user
// and of all users, put in the Wine prefix from this side (a Windows program
// cannot make them under Wine). A new instance of the Windows module starts
// and opens its window with the defaults, as the Linux module does with no
// files at all. Wine 8 shows a Windows program neither kind of file.
TEST (WindowsModuleTest, AFifoOrALinkToADeviceAtEveryPlaceOfTheWindowsModuleCountsAsAbsent)
{
    const auto driveC = juce::File (NORV_WINE_PREFIX).getChildFile ("drive_c");
    const auto makerFolderName = userMakerFolder().getFileName();
    const auto userMaker = driveC.getChildFile ("users").getChildFile (juce::SystemStats::getLogonName()).getChildFile ("AppData/Roaming").getChildFile (makerFolderName);
    const auto allUsersMaker = driveC.getChildFile ("ProgramData").getChildFile (makerFolderName);
    ASSERT_TRUE (userMaker.getParentDirectory().isDirectory()) << userMaker.getFullPathName();

    const juce::File places[] = {
        userMaker.getChildFile (getStartupDefaultFile().getRelativePathFrom (userMakerFolder())),
        userMaker.getChildFile (norvtolm::settingsFileName),
        userMaker.getChildFile (norvsum::DesignSettings::layoutFileName),
        allUsersMaker.getChildFile (norvsum::DesignSettings::layoutFileName),
    };

    const juce::TemporaryFile noSession;
    ASSERT_TRUE (noSession.getFile().create());
    const auto shownByLinux = crossing::restoredSession ({}).joinIntoString ("\n");
    EXPECT_TRUE (shownByLinux.contains ("window " + juce::String (windowPlaces::designWidth) + " x " + juce::String (windowPlaces::designHeight))) << shownByLinux;

    for (const bool fifo : { true, false })
    {
        SCOPED_TRACE (fifo ? "FIFOs" : "links to /dev/zero");

        for (const auto& place : places)
        {
            ASSERT_TRUE (place.getParentDirectory().createDirectory());
            ASSERT_TRUE (place.deleteFile());
            ASSERT_TRUE (fifo ? specialfiles::makeFifo (place) : specialfiles::makeLink (place, "/dev/zero")) << place.getFullPathName();
        }

        const juce::TemporaryFile shownByWindows;
        runTool ({ "restore-session", WineProgram::windowsPath (noSession.getFile()), WineProgram::windowsPath (shownByWindows.getFile()) });
        EXPECT_EQ (shownByWindows.getFile().loadFileAsString(), shownByLinux);
    }

    EXPECT_TRUE (userMaker.deleteRecursively());
    EXPECT_TRUE (allUsersMaker.deleteRecursively());
}

TEST (WindowsModuleTest, WindowOpensUnderWineAndTakesAClickAndARightClick)
{
    XScreen screen;
    ASSERT_TRUE (screen.isOpen()) << "no X display";

    // A window shown since the list of windows given was taken, whose place
    // on the screen passes a test; 0 when there is none. Wine may show
    // windows of its own too.
    const auto newWindow = [&] (const auto& before, const auto& placeIsRight)
    {
        for (auto shown : screen.shownWindows())
            if (std::find (before.begin(), before.end(), shown) == before.end() && placeIsRight (screen.bounds (shown)))
                return shown;

        return XScreen::WindowId {};
    };

    // The window the program shows, at its size at scale 1.
    const auto before = screen.shownWindows();
    WineProgram host ({ "window" });
    XScreen::WindowId window = 0;
    ASSERT_TRUE (waitUntil ([&]
                            { return (window = newWindow (before, [] (juce::Rectangle<int> place)
                                                          { return place.getWidth() == windowPlaces::designWidth && place.getHeight() == windowPlaces::designHeight; }))
                                     != 0; },
                            60000))
        << "no window of 470 x 550: " << host.output();

    const auto onScreen = [&] (juce::Point<float> design)
    { return screen.bounds (window).getPosition() + design.roundToInt(); };

    // The host has the plug-in's view in the window, and the panel is painted
    // (the window is not of one colour): the window is ready for the user.
    const auto painted = [&]
    {
        const auto picture = screen.capture (screen.bounds (window));
        const auto corner = picture.getPixelAt (0, 0);
        int differing = 0;

        for (int y = 0; y < picture.getHeight(); y += 5)
            for (int x = 0; x < picture.getWidth(); x += 5)
                differing += picture.getPixelAt (x, y) != corner ? 1 : 0;

        return differing > 100;
    };
    ASSERT_TRUE (waitUntil ([&]
                            { return host.output().contains ("window open") && painted(); }))
        << host.output();

    screen.click (onScreen (windowPlaces::compressorButton));
    EXPECT_TRUE (waitUntil ([&]
                            { return host.output().contains ("compOn end"); }))
        << host.output();
    EXPECT_TRUE (host.output().contains ("compOn begin\ncompOn value 1.00\ncompOn end")) << host.output();

    // The context menu opens where the pointer is; the switch's tooltip,
    // which may show meanwhile, opens beside it.
    const auto rightClick = onScreen (windowPlaces::emptyPanel);
    const auto beforeMenu = screen.shownWindows();
    screen.click (rightClick, 3);
    EXPECT_TRUE (waitUntil ([&]
                            { return newWindow (beforeMenu, [&] (juce::Rectangle<int> place)
                                                { return place.contains (rightClick); })
                                     != 0; }))
        << "no context menu";
}
