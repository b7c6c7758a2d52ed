#include "editor/TolmEditor.h"

#include "editor/EditorSettings.h"
#include "editor/presets/PresetFiles.h"
#include "processor/ParameterTreeReader.h"

// The preset and startup-default commands of the context menu. The parameter
// tree is copied and replaced only through the parameter-state object, whose
// own lock covers the copy and the swap against the host's state calls.

namespace
{
constexpr int saveResult = 1;
}

void TolmEditor::showSavePresetDialog()
{
    reopenSavePresetDialog ("My Preset", {});
}

void TolmEditor::reopenSavePresetDialog (const juce::String& typedName, const juce::String& problem)
{
    // A name that cannot be a file, or a save that fails, brings the dialog
    // back with the reason above the prompt and the typed name kept.
    const auto message = problem.isEmpty() ? juce::String ("Preset name:") : problem + "\n\nPreset name:";

    savePresetWindow = std::make_unique<juce::AlertWindow> ("Save Preset", message, juce::MessageBoxIconType::NoIcon, this);
    savePresetWindow->addTextEditor ("name", typedName, {}, false);
    savePresetWindow->addButton ("Save", saveResult, juce::KeyPress (juce::KeyPress::returnKey));
    savePresetWindow->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // JUCE puts a dialog's buttons first in its keyboard order, so typing
    // would go to "Save" and Return would save "My Preset" over an earlier
    // one. The name field goes first (it lies above the buttons), so that it
    // takes the keys when the dialog gets the keyboard, its text selected.
    savePresetWindow->getTextEditor ("name")->setExplicitFocusOrder (1);

    // The callback names its dialog: a dialog replaced by a newer one must
    // not finish the newer one.
    auto finished = [editor = juce::Component::SafePointer<TolmEditor> (this), dialog = savePresetWindow.get()] (int result)
    {
        if (editor != nullptr && editor->savePresetWindow.get() == dialog)
            editor->savePresetDialogFinished (result);
    };

    savePresetWindow->enterModalState (true, juce::ModalCallbackFunction::create (std::move (finished)), false);
}

void TolmEditor::savePresetDialogFinished (int result)
{
    if (beingDestroyed || savePresetWindow == nullptr)
        return;

    const auto name = savePresetWindow->getTextEditorContents ("name").trim();
    savePresetWindow.reset();

    if (result != saveResult || name.isEmpty())
        return;

    if (const auto problem = norvtolm::presetNameProblem (name, norvtolm::presetFolderLocation()); problem.isNotEmpty())
    {
        reopenSavePresetDialog (name, problem);
        return;
    }

    const auto folder = norvtolm::getPresetFolder();

    // The file system may still refuse a name the check takes (a drive that
    // counts a name's length otherwise, or a folder that cannot be written):
    // the dialog comes back, so that the typed name is not lost.
    if (! norvtolm::writeParameterTree (processorRef.apvts.copyState(), folder.getChildFile (name + norvtolm::presetExtension)))
        reopenSavePresetDialog (name, "The preset could not be written to\n" + folder.getFullPathName());
}

void TolmEditor::loadUserPreset (const juce::File& file)
{
    loadParameterTreeFile (file, processorRef.apvts);
}

void TolmEditor::applyFactoryPreset (const norvtolm::FactoryPreset& preset)
{
    for (auto* parameter : processorRef.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    for (auto& value : preset.values)
        if (auto* parameter = processorRef.apvts.getParameter (value.parameterId))
            parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, parameter->getNormalisableRange().convertTo0to1 (value.value)));
}

void TolmEditor::saveStartupDefault()
{
    const auto file = getStartupDefaultFile();
    file.getParentDirectory().createDirectory();

    if (! norvtolm::writeParameterTree (processorRef.apvts.copyState(), file))
    {
        tellUser ("Startup default not saved", "The startup default could not be written to\n" + file.getFullPathName());
        return;
    }

    // The window size in use becomes the default size as well.
    norvtolm::saveDefaultScale (processorRef.guiScale);
}

void TolmEditor::clearStartupDefault()
{
    getStartupDefaultFile().deleteFile();
}

void TolmEditor::tellUser (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle (title)
                                      .withMessage (message)
                                      .withButton ("OK")
                                      .withAssociatedComponent (this),
                                  nullptr);
}
