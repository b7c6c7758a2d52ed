/*
 * Builds the right-click menu out of submenus for presets, window size and meter display, plus the
 * Force Mono toggle and the manual item, then opens it at the click point. Ticks and enabled
 * states are read when the menu is built, from the parameter tree, the processor's scale, the
 * editor's meter fields and the preset files. Every action that touches the editor goes through
 * onEditor. The commands at the end change a parameter or a meter setting, store it, and reset or
 * repaint what shows it.
 */
#include "editor/TolmEditor.h"

#include "editor/EditorSettings.h"
#include "editor/presets/PresetFiles.h"
#include "processor/ParameterIds.h"

// The right-click menu. It is built afresh from the current state each time it
// opens, and every item carries its own action, which captures what it needs
// when the menu is built.

namespace
{
constexpr const char* manualPage = "https://norvaudio.example/sarnel-channel/manual";

struct SizeRow
{
    const char* text;
    float scale;
};

// Each row pairs a menu label with the scale it selects; the size menu ticks the row that matches
// the processor's current scale.
constexpr SizeRow sizeTable[] = { { "100 %", 1.0f }, { "125 %", 1.25f }, { "150 %", 1.5f }, { "175 %", 1.75f }, { "200 %", 2.0f } };

// A menu item's action on the window. The menu calls it from its modal
// callback, which can still arrive after the host has closed the window.
template <typename Command>
std::function<void()> onEditor (TolmEditor& editor, Command command)
{
    // The command is copied into the closure. The SafePointer turns to null once the editor is
    // deleted, so a late callback does nothing.
    return [safe = juce::Component::SafePointer<TolmEditor> (&editor), command]
    {
        if (safe != nullptr)
            command (*safe);
    };
}
}

juce::PopupMenu TolmEditor::buildContextMenu()
{
    juce::PopupMenu menu;
    // The header shows the product name and the build's version string, and is not selectable.
    menu.addSectionHeader (juce::String ("Sarnel Channel  v") + NORV_VERSION_STRING);
    menu.addSeparator();
    menu.addSubMenu ("Presets", buildPresetMenu());
    menu.addSeparator();
    menu.addSubMenu ("Size", buildSizeMenu());
    menu.addSeparator();

    const auto* forceMono = processorRef.apvts.getParameter (ParameterIds::forceMono);
    // The tick reads the normalised value against 0.5; if the parameter is missing, the item shows
    // unticked but stays enabled.
    menu.addItem ("Force Mono", true, forceMono != nullptr && forceMono->getValue() > 0.5f, onEditor (*this, [] (TolmEditor& e)
                                                                                                      { e.toggleForceMono(); }));
    menu.addSeparator();
    menu.addSubMenu ("Meter", buildMeterMenu());
    menu.addSeparator();
    // This action never touches the editor, so it needs no SafePointer and can still run after the
    // window closes.
    menu.addItem ("Manual...", []
                  { juce::URL (manualPage).launchInDefaultBrowser(); });
    return menu;
}

juce::PopupMenu TolmEditor::buildPresetMenu()
{
    juce::PopupMenu menu;
    menu.addItem ("Save Preset...", onEditor (*this, [] (TolmEditor& e)
                                              { e.showSavePresetDialog(); }));
    menu.addSeparator();
    menu.addItem ("Save Current as Startup Default", onEditor (*this, [] (TolmEditor& e)
                                                               { e.saveStartupDefault(); }));
    // The item is enabled only if the default file exists when the menu is built. Its lambda
    // captures nothing, so clearStartupDefault is called without an editor.
    menu.addItem ("Clear Startup Default", getStartupDefaultFile().existsAsFile(), false, []
                  { clearStartupDefault(); });
    menu.addSeparator();

    // Each lambda holds a reference to its preset, so the entries returned here must outlive the
    // menu.
    for (auto& preset : norvtolm::factoryPresets())
        menu.addItem (preset.name, onEditor (*this, [&preset] (TolmEditor& e)
                                             { e.applyFactoryPreset (preset); }));

    // The user folder is scanned afresh each time the menu opens, so newly saved presets appear
    // without a restart.
    const auto userPresets = norvtolm::findUserPresets();

    if (! userPresets.isEmpty())
        menu.addSeparator();

    for (auto& file : userPresets)
        menu.addItem (norvtolm::presetMenuText (file), onEditor (*this, [file] (TolmEditor& e)
                                                                 { e.loadUserPreset (file); }));

    return menu;
}

juce::PopupMenu TolmEditor::buildSizeMenu()
{
    juce::PopupMenu menu;

    for (auto& row : sizeTable)
        menu.addItem (row.text, true, std::abs (processorRef.guiScale - row.scale) < 0.01f, onEditor (*this, [scale = row.scale] (TolmEditor& e)
                                                                                                      { e.selectEditorScale (scale); }));

    return menu;
}

juce::PopupMenu TolmEditor::buildMeterMenu()
{
    juce::PopupMenu menu;

    // The helper is used only while the menu is being built, so holding a reference to the local
    // menu is valid.
    const auto addSource = [this, &menu] (const char* text, int source)
    {
        menu.addItem (text, true, meterSource == source, onEditor (*this, [source] (TolmEditor& e)
                                                                   { e.selectMeterSource (source); }));
    };

    menu.addSectionHeader ("Input");
    addSource ("Peak", norvtolm::inputPeak);
    addSource ("RMS", norvtolm::inputRms);
    menu.addSectionHeader ("Output");
    addSource ("Peak", norvtolm::outputPeak);
    addSource ("RMS", norvtolm::outputRms);
    menu.addSeparator();
    menu.addItem ("Show dB value", true, showMeterValue, onEditor (*this, [] (TolmEditor& e)
                                                                   { e.toggleShowMeterValue(); }));
    return menu;
}

void TolmEditor::showContextMenu (juce::Point<int> screenPosition)
{
    // A 1 x 1 target area puts the menu's corner at the click point; the call returns at once, and
    // the chosen item runs later from the callback.
    buildContextMenu().showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 }));
}

void TolmEditor::toggleForceMono()
{
    // The value flips between 0 and 1 using the same 0.5 threshold as the menu tick, and the host
    // is told of the change.
    if (auto* forceMono = processorRef.apvts.getParameter (ParameterIds::forceMono))
        forceMono->setValueNotifyingHost (forceMono->getValue() > 0.5f ? 0.0f : 1.0f);

    // The badge follows.
    repaint();
}

void TolmEditor::selectMeterSource (int source)
{
    meterSource = norvtolm::limitedMeterSource (source);
    norvtolm::saveMeterSource (meterSource);
    // The held peak is cleared so the readout does not keep a peak taken from the previous source.
    peakHoldDb = silenceDb;
}

void TolmEditor::toggleShowMeterValue()
{
    showMeterValue = ! showMeterValue;
    norvtolm::saveShowMeterValue (showMeterValue);
    // Clearing the held peak here means a readout that has just been shown starts from silence and
    // not from an old peak.
    peakHoldDb = silenceDb;
}
