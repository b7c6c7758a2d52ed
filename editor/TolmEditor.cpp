#include "editor/TolmEditor.h"

#include "editor/EditorSettings.h"
#include "editor/WindowScale.h"
#include "editor/layout/DefaultLayout.h"

// Construction and teardown. The control set is in TolmEditorControls.cpp,
// scaling in TolmEditorScaling.cpp, the refresh and the mouse in
// TolmEditorRefresh.cpp, painting in TolmEditorPaint.cpp, the context menu in
// TolmEditorMenu.cpp and the preset commands in TolmEditorPresets.cpp.

TolmEditor::TolmEditor (TolmStripProcessor& processor)
    : juce::AudioProcessorEditor (processor),
      processorRef (processor)
{
    meterSource = norvtolm::readMeterSource();
    showMeterValue = norvtolm::readShowMeterValue();

    // Every layout query below needs the built-in table.
    norvsum::loadDefaultLayout();

    using namespace norvtolm;

    setSize (designWidth, designHeight);
    setResizable (true, false);
    setResizeLimits (scaledWidth (windowscale::minScale), scaledHeight (windowscale::minScale),
                     scaledWidth (windowscale::maxScale), scaledHeight (windowscale::maxScale));
    getConstrainer()->setFixedAspectRatio ((double) designWidth / designHeight);

    popUpLayer.setInterceptsMouseClicks (false, false);
    popUpLayer.setAlwaysOnTop (true);
    popUpLayer.setBounds (0, 0, designWidth, designHeight);
    addAndMakeVisible (popUpLayer);

    createControls();
    startTimer (41);

    rightClickCatcher.editor = this;
    addMouseListener (&rightClickCatcher, true);

    // The host attaches the window later; the scale is applied again then.
    const auto scale = getSavedScale();
    processorRef.guiScale = scale;
    setSize (scaledWidth (scale), scaledHeight (scale));
}

TolmEditor::~TolmEditor()
{
    // A queued call or a timer tick that still arrives now does nothing, and
    // an open context menu closes without running an item.
    beingDestroyed = true;
    juce::PopupMenu::dismissAllActiveMenus();
    stopTimer();
    removeMouseListener (&rightClickCatcher);

    // A drag cut short by the closing window still ends its gesture for the host.
    for (auto* group : knobs)
        group->knob.endDrag();

    fader.endDrag();

    for (auto* button : buttons)
        button->setLookAndFeel (nullptr);

    fader.setLookAndFeel (nullptr);
}

namespace
{
// A text box being edited (a value entry) opens its own menu on a right-click,
// with cut, copy and paste; the window's menu then stays closed, so that only
// one menu opens, the one of the place where the user is editing.
bool opensItsOwnMenu (juce::Component* pressed)
{
    auto* text = dynamic_cast<juce::TextEditor*> (pressed);

    if (text == nullptr && pressed != nullptr)
        text = pressed->findParentComponentOfClass<juce::TextEditor>();

    return text != nullptr && text->isPopupMenuEnabled();
}
}

void TolmEditor::RightClickCatcher::mouseDown (const juce::MouseEvent& event)
{
    if (editor != nullptr && event.mods.isRightButtonDown() && ! opensItsOwnMenu (event.originalComponent))
        editor->showContextMenu (event.eventComponent->localPointToGlobal (event.getPosition()));
}
