#pragma once

#include "editor/TolmEditor.h"
#include "editor/EditorSettings.h"
#include "tests/support/GestureRecorder.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

// A processor and its window, built as a host builds them, with an empty
// settings file and no startup default. HOME points at a temporary folder for
// the whole test program, so nothing here reaches the real user's files.
class EditorFixture : public ::testing::Test
{
protected:
    EditorFixture() { resetUserFiles(); }

    ~EditorFixture() override
    {
        editor.reset();
        resetUserFiles();
    }

    static void resetUserFiles()
    {
        norvtolm::getGlobalSettings().clear();
        getStartupDefaultFile().getParentDirectory().deleteRecursively();
    }

    TolmEditor& openEditor()
    {
        editor = std::make_unique<TolmEditor> (processor);
        return *editor;
    }

    template <typename Type = juce::Component>
    Type& child (const juce::String& elementId)
    {
        auto* found = dynamic_cast<Type*> (editor->findChildWithID (elementId));
        EXPECT_NE (found, nullptr) << elementId;
        return *found;
    }

    // A left or right press at a position of the window's own area.
    juce::MouseEvent pressOnEditor (juce::Point<float> position, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), position, buttons, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 editor.get(), editor.get(), juce::Time::getCurrentTime(), position, juce::Time::getCurrentTime(), 1, false };
    }

    // Types a name into the open Save Preset dialog and presses one of its
    // buttons; returns once that dialog is gone (a refused name brings a new one).
    void answerSaveDialog (const juce::String& name, const char* button = "Save")
    {
        auto* dialog = editor->getSavePresetWindow();
        ASSERT_NE (dialog, nullptr);
        const juce::Component::SafePointer<juce::AlertWindow> answered (dialog);
        dialog->getTextEditor ("name")->setText (name);
        dialog->triggerButtonClick (button);

        EXPECT_TRUE (waitUntil ([&]
                                { return answered == nullptr; }));
    }

    // Saves a preset under a name through the Save Preset dialog. Returns an
    // empty text when the save was done; when the dialog came back instead,
    // which must keep the name as the save took it (trimmed), returns what the
    // dialog says and closes it.
    juce::String savePresetRefusal (const juce::String& name)
    {
        editor->showSavePresetDialog();
        answerSaveDialog (name);

        auto* again = editor->getSavePresetWindow();

        if (again == nullptr)
            return {};

        EXPECT_EQ (again->getTextEditorContents ("name"), name.trim());
        const auto said = again->getDescription();
        again->exitModalState (0);
        EXPECT_TRUE (waitUntil ([this]
                                { return editor->getSavePresetWindow() == nullptr; }));
        return said;
    }

    // True when a save under the name was done, false when the dialog came
    // back to refuse it.
    bool savePresetAs (const juce::String& name) { return savePresetRefusal (name).isEmpty(); }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.apvts.getParameter (id); }
    float rawValue (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    TolmStripProcessor processor;
    std::unique_ptr<TolmEditor> editor;
};
