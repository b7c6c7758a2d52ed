/*
 * Tests the editor's right-click menu: its full layout, the ticks and user presets that follow
 * saved state, the size a window opens at, and that items run their commands. choose finds an item
 * by a slash-separated path of texts and runs its action. openMenus lists the open pop-ups through
 * the modal component manager and their items' accessibility titles. rightClick sends a press and
 * a release through the window's peer. The fixture deletes the preset folder both when it is built
 * and when it is destroyed, so presets written by one test never reach another.
 */
#include "EditorFixture.h"
#include "MenuText.h"

#include "editor/presets/PresetFiles.h"
#include "processor/ParameterIds.h"
#include "tests/editor/controls/SyntheticMouse.h"

namespace
{
// Runs the action of the item with this path of texts, such as "Size/175 %".
void choose (const juce::PopupMenu& menu, const juce::String& path)
{
    // A path with no slash leaves the whole text as its first part, so "Force Mono" matches a
    // top-level item directly.
    const auto first = path.upToFirstOccurrenceOf ("/", false, false);

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        // Section headers never match, and the first other item with the text wins. That is why
        // the meter test walks the menu itself.
        if (item.text != first || item.isSectionHeader)
            continue;

        // The rest of the path is looked up inside the submenu: "Size/175 %" becomes "175 %"
        // within Size.
        if (item.subMenu != nullptr)
            return choose (*item.subMenu, path.fromFirstOccurrenceOf ("/", false, false));

        ASSERT_TRUE (item.action != nullptr) << path;
        item.action();
        return;
    }

    // Only reached when no item at this level matched.
    FAIL() << "no item " << path;
}

class ContextMenuTest : public EditorFixture
{
protected:
    ContextMenuTest()
    {
        openEditor();
        norvtolm::getPresetFolder().deleteRecursively();
    }

    ~ContextMenuTest() override { norvtolm::getPresetFolder().deleteRecursively(); }
};

TEST_F (ContextMenuTest, ListsEveryCommandWithTheStateItWasBuiltIn)
{
    // From a fresh state, 100 % and output Peak are ticked. Clear Startup Default carries (-)
    // because no startup default file exists yet.
    EXPECT_EQ (describe (editor->buildContextMenu()),
               "[Sarnel Channel  v1.2.4]\n"
               "---\n"
               "Presets >\n"
               "  Save Preset...\n"
               "  ---\n"
               "  Save Current as Startup Default\n"
               "  Clear Startup Default (-)\n"
               "  ---\n"
               "  Init (Flat)\n"
               "  Vocal\n"
               "  Drums Punch\n"
               "  Bass\n"
               "  Mix Glue\n"
               "---\n"
               "Size >\n"
               "  100 % (x)\n"
               "  125 %\n"
               "  150 %\n"
               "  175 %\n"
               "  200 %\n"
               "---\n"
               "Force Mono\n"
               "---\n"
               "Meter >\n"
               "  [Input]\n"
               "  Peak\n"
               "  RMS\n"
               "  [Output]\n"
               "  Peak (x)\n"
               "  RMS\n"
               "  ---\n"
               "  Show dB value\n"
               "---\n"
               "Manual...");
}

TEST_F (ContextMenuTest, TicksAndUserPresetsFollowTheState)
{
    // Only .tolmpreset files are listed, by name without the extension. "a.b" keeps its inner dot,
    // the file named only by the extension is shown in full, and the .xml file is left out.
    for (auto* name : { "My Mix.tolmpreset", "a.b.tolmpreset", ".tolmpreset", "not a preset.xml" })
        ASSERT_TRUE (norvtolm::getPresetFolder().getChildFile (name).replaceWithText ("<PARAMS/>"));

    ASSERT_TRUE (getStartupDefaultFile().create());
    editor->selectEditorScale (1.25f);
    editor->selectMeterSource (norvtolm::outputRms);
    editor->toggleShowMeterValue();
    editor->toggleForceMono();

    const auto lines = juce::StringArray::fromLines (describe (editor->buildContextMenu()));
    juce::StringArray userPresets;

    // The user presets are the indented lines after the last factory preset, up to the end of the
    // Presets submenu.
    for (int i = lines.indexOf ("  Mix Glue") + 1; lines[i].startsWith ("  "); ++i)
        userPresets.add (lines[i].trim());

    // Sorting makes the check independent of the order the folder lists its files in.
    userPresets.sort (false);
    EXPECT_EQ (userPresets.joinIntoString ("|"), "---|.tolmpreset|My Mix|a.b");
    EXPECT_TRUE (lines.contains ("  Clear Startup Default"));

    EXPECT_EQ (tickedItems (editor->buildContextMenu()), "125 % (x)|Force Mono (x)|RMS (x)|Show dB value (x)");
    // There are two RMS items; the ticked one must come after the Output header.
    EXPECT_GT (lines.indexOf ("  RMS (x)"), lines.indexOf ("  [Output]"));
}

TEST_F (ContextMenuTest, AWindowThatOpensAtADefaultSizeTicksThatSize)
{
    struct Case
    {
        float defaultScale;
        const char* ticked;
        int width;
    };

    const Case cases[] = { { 1.25f, "125 % (x)|Peak (x)", 588 }, { 1.5f, "150 % (x)|Peak (x)", 705 }, { 1.75f, "175 % (x)|Peak (x)", 822 }, { 2.0f, "200 % (x)|Peak (x)", 940 } };

    for (auto& c : cases)
    {
        // The default scale is saved before the window opens, so the new window starts at that
        // scale.
        norvtolm::saveDefaultScale (c.defaultScale);
        auto& window = openEditor();

        EXPECT_EQ (window.getWidth(), c.width);
        EXPECT_EQ (tickedItems (window.buildContextMenu()), c.ticked);
    }
}

TEST_F (ContextMenuTest, NoSizeIsTickedForAScaleBetweenTheSizes)
{
    // 1.3 lies between 125 % and 150 %, so no size item matches it.
    processor.guiScale = 1.3f;

    EXPECT_FALSE (describe (editor->buildContextMenu()).contains ("% (x)"));
}

TEST_F (ContextMenuTest, AFolderNamedLikeTheStartupDefaultDoesNotCount)
{
    // Only a file counts as a startup default, so Clear Startup Default stays marked (-).
    ASSERT_TRUE (getStartupDefaultFile().createDirectory());

    EXPECT_TRUE (describe (editor->buildContextMenu()).contains ("Clear Startup Default (-)"));
}

TEST_F (ContextMenuTest, ItemsRunTheirCommands)
{
    const auto menu = editor->buildContextMenu();

    // Choosing Force Mono twice sets the parameter on and then off, and the recorder logs both
    // values.
    GestureRecorder mono (parameter (ParameterIds::forceMono));
    choose (menu, "Force Mono");
    choose (menu, "Force Mono");
    EXPECT_EQ (mono.events.joinIntoString (","), "value 1.00,value 0.00");

    // A size choice resizes the window and stores that scale as the default.
    choose (menu, "Size/175 %");
    EXPECT_EQ (editor->getWidth(), 822);
    EXPECT_EQ (norvtolm::readDefaultScale(), 1.75f);

    choose (menu, "Meter/Show dB value");
    EXPECT_TRUE (norvtolm::readShowMeterValue());

    parameter (ParameterIds::compOn).setValueNotifyingHost (1.0f);
    choose (menu, "Presets/Vocal");
    EXPECT_EQ (rawValue (ParameterIds::hpfHz), 100.0f);

    choose (menu, "Presets/Save Current as Startup Default");
    EXPECT_TRUE (getStartupDefaultFile().existsAsFile());

    // The menu is rebuilt because each item keeps the state it was built in. The old menu was
    // built before any startup default existed.
    choose (editor->buildContextMenu(), "Presets/Clear Startup Default");
    EXPECT_FALSE (getStartupDefaultFile().exists());
}

TEST_F (ContextMenuTest, TheMeterItemsPickTheSourceUnderTheirHeader)
{
    processor.outPeakDb = -1.0f;
    processor.outRmsDb = -2.0f;
    processor.inPeakDb = -3.0f;
    processor.inRmsDb = -4.0f;
    // Each path is paired with the meter source number it must store.
    const std::pair<const char*, int> cases[] = { { "Meter/Input/Peak", 2 }, { "Meter/Input/RMS", 3 }, { "Meter/Output/Peak", 0 }, { "Meter/Output/RMS", 1 } };

    for (auto& [path, source] : cases)
    {
        // The two "Peak" and "RMS" items are told apart by their place after a header.
        const auto menu = editor->buildContextMenu();
        // The true argument makes the iterator descend into submenus. header keeps the most recent
        // section header seen.
        juce::PopupMenu::MenuItemIterator it (menu, true);
        juce::String header;

        while (it.next())
        {
            const auto& item = it.getItem();

            if (item.isSectionHeader)
                header = item.text;
            else if (item.action != nullptr && juce::String (path) == "Meter/" + header + "/" + item.text)
                item.action();
        }

        EXPECT_EQ (norvtolm::readMeterSource(), source) << path;
    }
}

// The open pop-up menus, each as the texts of its items, which every menu
// tells accessibility clients.
std::vector<juce::StringArray> openMenus()
{
    // One entry per modal component, in the manager's order.
    std::vector<juce::StringArray> menus;
    auto& modals = *juce::ModalComponentManager::getInstance();

    for (int i = 0; i < modals.getNumModalComponents(); ++i)
    {
        juce::StringArray items;

        for (auto* item : modals.getModalComponent (i)->getChildren())
            if (auto* handler = item->getAccessibilityHandler())
                items.add (handler->getTitle());

        menus.push_back (items);
    }

    return menus;
}

// A right-click at a place in a window on the desktop, delivered as the
// window system delivers it, so that mouse listeners see it too.
void rightClick (juce::Component& window, juce::Point<float> position)
{
    const auto time = juce::Time::currentTimeMillis();
    // Each event goes straight to the window's peer with the given buttons and time.
    const auto send = [&] (juce::ModifierKeys buttons, juce::int64 at)
    {
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, at);
    };

    send (juce::ModifierKeys::rightButtonModifier, time);
    // The release follows the press 1 ms later with no buttons held.
    send ({}, time + 1);
}

TEST_F (ContextMenuTest, ARightClickInAnOpenValueEntryOpensOnlyTheEntrysOwnMenu)
{
    // The window must be on the desktop so rightClick has a peer to send through.
    editor->addToDesktop (0);
    editor->setVisible (true);
    auto& group = child<norvtolm::KnobGroup> ("tolm_compThr");
    // A double-click on the knob opens the value entry, which becomes the group's last child.
    SyntheticMouse (group.knob).doubleClick (group.knob.getLocalBounds().getCentre().toFloat());
    auto* entry = dynamic_cast<juce::TextEditor*> (group.getChildComponent (group.getNumChildComponents() - 1));
    ASSERT_NE (entry, nullptr);

    const struct
    {
        const char* place;
        juce::Component& component;
        juce::Point<int> at;
        const char* item; // an item of the one menu expected
    } cases[] = {
        { "in the entry", *entry, entry->getLocalBounds().getCentre(), "Copy" },
        { "on the knob above the entry", group.knob, { group.knob.getWidth() / 2, 4 }, "Presets" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.place);
        // The point is converted from the component's own coordinates into the window's.
        rightClick (*editor, editor->getLocalPoint (&c.component, c.at).toFloat());

        // Both would open while the press is delivered.
        const auto menus = openMenus();
        // The press reaches both the entry and the window, so this proves only one of them opened
        // a menu.
        ASSERT_EQ (menus.size(), 1u);
        EXPECT_TRUE (menus.front().contains (c.item)) << menus.front().joinIntoString (", ");

        // All menus are closed and the test waits, so the next case starts with none open.
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (waitUntil ([]
                                { return openMenus().empty(); }));
    }
}

TEST_F (ContextMenuTest, ClosingTheWindowWhileTheMenuIsOpenRunsNoItem)
{
    const auto openModals = []
    { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); };
    // The menu opens asynchronously, so the test waits until it becomes the one modal component.
    editor->showContextMenu ({ 100, 100 });
    EXPECT_TRUE (waitUntil ([&]
                            { return openModals() == 1; }));

    // Destroying the editor must close the menu without running any item, so Force Mono stays at
    // 0.
    editor.reset();

    EXPECT_TRUE (waitUntil ([&]
                            { return openModals() == 0; }));
    EXPECT_EQ (rawValue (ParameterIds::forceMono), 0.0f);
}
}
