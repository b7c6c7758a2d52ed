/*
 * Tests the editor's preset commands: applying factory presets, saving through the Save Preset
 * dialog and loading back, refusing unusable, too-long or unwritable names, and the startup
 * default file. It also checks that malformed, oversized or hostile preset files are refused. The
 * fixture opens the window at construction and clears the preset folder before and after each
 * test, closing any open alert first. Tests prove that nothing changed by comparing
 * apvts.copyState() snapshots, and that nothing was written by comparing filesUnderHome()
 * listings.
 */
#include "EditorFixture.h"

#include "editor/presets/FactoryPresets.h"
#include "editor/presets/PresetFiles.h"
#include "processor/MakerFolders.h"
#include "processor/ParameterIds.h"
#include "processor/UntrustedXml.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ParameterMoves.h"
#include "tests/support/PresetNameLengths.h"
#include "tests/support/Watchdog.h"

namespace
{
class PresetCommandsTest : public EditorFixture
{
protected:
    PresetCommandsTest()
    {
        openEditor();
        norvtolm::getPresetFolder().deleteRecursively();
    }

    ~PresetCommandsTest() override
    {
        dismissAlerts();
        norvtolm::getPresetFolder().deleteRecursively();
    }

    // Types a name into the Save Preset dialog and presses a button.
    void moveEveryParameter()
    {
        // Moves each parameter 0.37 up in normalised units, wrapping at 1: a default of 0.8 gives
        // fmod(1.17, 1) = 0.17 and a default of 0 gives 0.37.
        for (auto* p : processor.getParameters())
            p->setValueNotifyingHost (std::fmod (p->getDefaultValue() + 0.37f, 1.0f));
    }

    // Every file under the temporary home folder, where all user files live.
    static juce::StringArray filesUnderHome()
    {
        juce::StringArray paths;

        // "~" resolves through HOME, which the test program points at a temporary folder, so this
        // lists every user file, folders included, recursively.
        for (auto& f : juce::File ("~").findChildFiles (juce::File::findFilesAndDirectories, true))
            paths.add (f.getFullPathName());

        // Sorted so that two listings taken at different times compare equal when they hold the
        // same paths.
        paths.sort (false);
        return paths;
    }

    // The title of the alert open now, if any.
    static juce::String openAlert()
    {
        // Returns the name of the first AlertWindow among the top-level windows, or an empty
        // string when none is open.
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                return alert->getName();

        return {};
    }

    static void dismissAlerts()
    {
        for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                alert->exitModalState (0);

        // Runs the message loop so the dismissed alerts finish closing.
        runMessageLoop (30);
    }

    juce::File preset (const juce::String& name) { return norvtolm::getPresetFolder().getChildFile (name + ".tolmpreset"); }
};

// Moves every parameter first, so that a parameter a preset fails to set stands out. Each
// parameter must then equal the preset's value, converted to normalised, or else its default. When
// an ID appears twice, the later value wins, since the loop does not stop at a match.
TEST_F (PresetCommandsTest, EachFactoryPresetGivesTheDefaultsPlusItsOwnValues)
{
    for (auto& factory : norvtolm::factoryPresets())
    {
        moveEveryParameter();
        editor->applyFactoryPreset (factory);

        for (auto* p : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            auto expected = p->getDefaultValue();

            for (auto& value : factory.values)
                if (ranged->getParameterID() == value.parameterId)
                    expected = ranged->convertTo0to1 (value.value);

            EXPECT_NEAR (p->getValue(), expected, 1.0e-6f) << factory.name << " " << ranged->getParameterID();
        }
    }

    // After the last factory preset, the compressor release must show the automatic text.
    EXPECT_EQ (child<norvtolm::KnobGroup> ("tolm_compRel").knob.getTextFromValue (rawValue (ParameterIds::compRel)), "AUTO");
}

TEST_F (PresetCommandsTest, ASavedPresetLoadsBackTheSameParameters)
{
    moveEveryParameter();
    const auto saved = processor.apvts.copyState();

    editor->showSavePresetDialog();
    // Leading and trailing spaces and a tab are trimmed, so the file is named "Vox 1".
    answerSaveDialog ("  Vox 1 \t");

    EXPECT_EQ (editor->getSavePresetWindow(), nullptr);
    ASSERT_TRUE (preset ("Vox 1").existsAsFile());
    EXPECT_TRUE (preset ("Vox 1").loadFileAsString().startsWith ("<?xml"));

    // Loads a factory preset first, so that a load that changed nothing would not pass by
    // accident.
    editor->applyFactoryPreset (norvtolm::factoryPresets().front());
    editor->loadUserPreset (preset ("Vox 1"));

    EXPECT_TRUE (processor.apvts.copyState().isEquivalentTo (saved));
}

TEST_F (PresetCommandsTest, SavingUnderAnExistingNameReplacesThePreset)
{
    // A plain-text file already under the name must be replaced by readable XML.
    ASSERT_TRUE (preset ("Mix").replaceWithText ("old"));
    editor->showSavePresetDialog();
    answerSaveDialog ("Mix");

    EXPECT_NE (readUntrustedXmlFile (preset ("Mix")), nullptr);
}

TEST_F (PresetCommandsTest, EmptyNamesAndCancelWriteNothingAndCloseTheDialog)
{
    const auto before = filesUnderHome();

    // An empty name, a name of spaces only, and Cancel with a valid name must each close the
    // dialog and leave the home folder's listing unchanged.
    for (auto [name, button] : { std::pair { "", "Save" }, { "   ", "Save" }, { "Fine name", "Cancel" } })
    {
        editor->showSavePresetDialog();
        answerSaveDialog (name, button);
        EXPECT_EQ (editor->getSavePresetWindow(), nullptr) << name;
    }

    EXPECT_EQ (filesUnderHome(), before);
}

TEST_F (PresetCommandsTest, TheNameFieldTakesTheKeysWhenTheDialogGetsTheKeyboard)
{
    editor->showSavePresetDialog();

    // The component the dialog hands the keyboard to when its window gets it.
    for (auto* when : { "on opening", "after a refused name" })
    {
        auto* dialog = editor->getSavePresetWindow();
        ASSERT_NE (dialog, nullptr) << when;
        EXPECT_EQ (dialog->createKeyboardFocusTraverser()->getDefaultComponent (dialog), dialog->getTextEditor ("name")) << when;
        answerSaveDialog ("a/b");
    }
}

TEST_F (PresetCommandsTest, ANameThatIsNoFileInThePresetFolderWritesNothingAndSaysSo)
{
    const auto before = filesUnderHome();

    // Names with separators, parent references, an absolute path, a control character, a colon or
    // a reserved device name. Each must bring the dialog back unchanged, and Cancel then closes
    // it. The last check shows the absolute name also wrote nothing outside home.
    for (auto* name : { "../../x", "../escape", "a/b", "/tmp/abs", "..\\..\\x", "..", ".", "a:b", "bad\x01name", "CON" })
    {
        editor->showSavePresetDialog();
        answerSaveDialog (name);

        // The dialog is back with the name as typed.
        ASSERT_NE (editor->getSavePresetWindow(), nullptr) << name;
        EXPECT_EQ (editor->getSavePresetWindow()->getTextEditorContents ("name"), name);
        answerSaveDialog (name, "Cancel");
    }

    EXPECT_EQ (filesUnderHome(), before);
    EXPECT_FALSE (juce::File ("/tmp/abs.tolmpreset").exists());
}

// For each character of the table, the longest name a save can write is
// saved and loads back, and a name one unit longer is refused as too long
// before anything is written.
TEST_F (PresetCommandsTest, TheLongestNameASaveCanWriteIsSavedAndOneUnitMoreIsRefused)
{
    moveEveryParameter();
    const auto saved = processor.apvts.copyState();
    const auto folder = norvtolm::getPresetFolder();

    for (auto& c : presetNameCharacters)
    {
        SCOPED_TRACE (c.what);
        // The refusal must come before anything is written, as the final count of presets shows.
        EXPECT_TRUE (savePresetRefusal (shortestTooLongPresetName (c, folder)).contains ("too long for a file name"));

        ASSERT_TRUE (savePresetAs (longestPresetName (c, folder)));
        EXPECT_EQ (openAlert(), juce::String());
        editor->applyFactoryPreset (norvtolm::factoryPresets().front());
        editor->loadUserPreset (preset (longestPresetName (c, folder)));
        EXPECT_TRUE (processor.apvts.copyState().isEquivalentTo (saved));
    }

    // One preset per table row: each longest name is saved as its own file.
    EXPECT_EQ (norvtolm::findUserPresets().size(), (int) std::size (presetNameCharacters));
}

// A save that the file system refuses brings the dialog back with the reason
// and the typed name, writes nothing and shows no other alert. Permission bits
// do not stop root, as the tests may run: both failures stop any user.
TEST_F (PresetCommandsTest, APresetThatCannotBeWrittenBringsTheDialogBackWithTheReasonAndTheName)
{
    // Two ways to make the write fail for any user, root included. Each returns true once it is
    // set up.
    const std::pair<const char*, std::function<bool()>> cases[] = {
        { "a folder holding a file in the preset's place",
          [this]
          { return preset ("Busy").getChildFile ("inside").create().wasOk(); } },
        { "a file in the preset folder's place",
          []
          {
              const auto folder = norvtolm::getPresetFolder();
              // The folder was removed just before, so deleteFile() finds nothing and returns
              // true. create() then leaves an empty file where the folder belongs.
              return folder.deleteFile() && folder.create().wasOk();
          } },
    };

    for (auto& [what, makeSaveFail] : cases)
    {
        SCOPED_TRACE (what);
        norvtolm::getPresetFolder().deleteRecursively();
        ASSERT_TRUE (makeSaveFail());
        const auto before = filesUnderHome();

        // The name has spaces around it. savePresetRefusal also checks that the returned dialog
        // holds it trimmed.
        EXPECT_TRUE (savePresetRefusal ("  Busy ").contains ("The preset could not be written to\n" + norvtolm::getPresetFolder().getFullPathName()));
        EXPECT_EQ (openAlert(), juce::String());
        EXPECT_EQ (filesUnderHome(), before);
    }
}

TEST_F (PresetCommandsTest, AStartupDefaultThatCannotBeWrittenIsReportedAndChangesNoSetting)
{
    // A folder holding a file where the startup default belongs makes its write fail. The scale
    // chosen in the window must then not become the saved default.
    ASSERT_TRUE (getStartupDefaultFile().getChildFile ("inside").create());
    editor->selectEditorScale (1.5f);
    norvtolm::saveDefaultScale (1.0f);

    editor->saveStartupDefault();

    EXPECT_EQ (openAlert(), "Startup default not saved");
    EXPECT_EQ (norvtolm::readDefaultScale(), 1.0f);
}

TEST_F (PresetCommandsTest, TheStartupDefaultHoldsTheTreeAndMakesTheSizeTheDefault)
{
    editor->selectEditorScale (1.5f);
    norvtolm::saveDefaultScale (1.0f);
    parameter (ParameterIds::fader).setValueNotifyingHost (0.5f);

    editor->saveStartupDefault();

    EXPECT_EQ (norvtolm::readDefaultScale(), 1.5f);
    const auto xml = readUntrustedXmlFile (getStartupDefaultFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_FALSE (xml->hasAttribute ("guiScale"));
    EXPECT_TRUE (juce::ValueTree::fromXml (*xml).isEquivalentTo (processor.apvts.copyState()));

    // A new processor must read the fader's 0.5 from the startup default file as it is built.
    TolmStripProcessor next;
    EXPECT_EQ (next.apvts.getParameter (ParameterIds::fader)->getValue(), 0.5f);

    TolmEditor::clearStartupDefault();
    // Clears a second time with no file left, which must pass silently.
    TolmEditor::clearStartupDefault();
    EXPECT_FALSE (getStartupDefaultFile().exists());
}

TEST_F (PresetCommandsTest, MalformedOversizedAndMissingPresetsChangeNothing)
{
    moveEveryParameter();
    const auto before = processor.apvts.copyState();

    ASSERT_TRUE (preset ("text").replaceWithText ("not XML"));
    // Spaces alone already reach maxUntrustedXmlBytes, so the file with its tags is over the
    // limit.
    ASSERT_TRUE (preset ("huge").replaceWithText ("<PARAMS>" + juce::String::repeatedString (" ", (int) maxUntrustedXmlBytes) + "</PARAMS>"));
    ASSERT_TRUE (preset ("doctype").replaceWithText ("<!DOCTYPE a [<!ENTITY b \"c\">]><PARAMS/>"));

    for (auto name : { "text", "huge", "doctype", "missing" })
        editor->loadUserPreset (preset (name));

    EXPECT_TRUE (processor.apvts.copyState().isEquivalentTo (before));
}

// Every file of the hostile-file table as a preset, loaded over moved
// controls: loading it ends; a refused file changes nothing, and one that is
// read sets LINE and every other parameter to its default.
TEST_F (PresetCommandsTest, EveryHostilePresetLoadsItsKnownValuesOrChangesNothing)
{
    // The state a readable hostile file must give: a fresh processor with only LINE set to
    // lineGainOfUserFile.
    TolmStripProcessor clean;
    setPlainValue (clean.apvts, ParameterIds::lineGain, lineGainOfUserFile);
    const auto fromUserFile = clean.apvts.copyState();

    for (const auto& c : userFileCases)
    {
        SCOPED_TRACE (c.what);
        moveEveryParameter();
        const auto before = processor.apvts.copyState();
        preset ("hostile").deleteRecursively();
        ASSERT_TRUE (put (c, preset ("hostile")));
        {
            // Time and memory limits cover only the load. The scope ends both before the state is
            // compared.
            const Watchdog watchdog (c.what, readingLimit);
            const PeakMemoryGrowth memory;
            editor->loadUserPreset (preset ("hostile"));
            EXPECT_LT (memory.megabytes(), readingMemoryLimitMegabytes);
        }
        EXPECT_TRUE (processor.apvts.copyState().isEquivalentTo (c.isRead ? fromUserFile : before));
    }
}

TEST_F (PresetCommandsTest, APresetLoadsUpToTheSizeLimitAndNotAByteMore)
{
    // A preset of a given size in bytes that sets the fader, padded inside its root.
    const auto presetOfSize = [] (int size)
    {
        const juce::String head = "<PARAMS>", tail = "<PARAM id=\"fader\" value=\"-6\"/></PARAMS>";
        return head + juce::String::repeatedString (" ", size - head.length() - tail.length()) + tail;
    };

    const auto limit = (int) maxUntrustedXmlBytes;
    EXPECT_EQ (limit, 1024 * 1024);
    // One byte under and exactly at the limit must set the fader to -6. One byte over must leave
    // it at its default, which is 0 in plain units.
    const std::pair<int, float> cases[] = { { limit - 1, -6.0f }, { limit, -6.0f }, { limit + 1, 0.0f } };

    for (auto& [size, fader] : cases)
    {
        // Resets the fader before each case, so a refused file shows as the default instead of the
        // last case's -6.
        parameter (ParameterIds::fader).setValueNotifyingHost (parameter (ParameterIds::fader).getDefaultValue());
        ASSERT_TRUE (preset ("sized").replaceWithText (presetOfSize (size)));
        ASSERT_EQ (preset ("sized").getSize(), size);

        editor->loadUserPreset (preset ("sized"));
        EXPECT_NEAR (rawValue (ParameterIds::fader), fader, 1.0e-4f) << size << " bytes";
    }
}

// Types a name but presses no button, then deletes the window. The message loop runs so any
// pending dialog callback fires, and still no preset file may appear.
TEST_F (PresetCommandsTest, ClosingTheWindowWhileTheDialogIsOpenWritesNothing)
{
    editor->showSavePresetDialog();
    editor->getSavePresetWindow()->getTextEditor ("name")->setText ("Closing");
    editor.reset();
    runMessageLoop (30);

    EXPECT_FALSE (preset ("Closing").exists());
}
}
