#pragma once

#include "editor/controls/DragBox.h"
#include "editor/controls/DragLabel.h"
#include "editor/controls/FaderScale.h"
#include "editor/controls/KnobGroup.h"
#include "editor/controls/TolmButton.h"
#include "editor/controls/TolmFader.h"
#include "editor/lookandfeel/TolmLookAndFeel.h"
#include "editor/lookandfeel/TolmSwitchLnf.h"
#include "editor/lookandfeel/VodLookAndFeel.h"
#include "editor/meters/LampMeter.h"
#include "editor/meters/LedBargraph.h"
#include "editor/panel/PanelPainter.h"
#include "editor/presets/FactoryPresets.h"
#include "processor/TolmStripProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace norvtolm
{
struct KnobRow;
struct ToggleRow;
struct PullSwitchRow;
struct EqBandRow;
enum class ValueText;
}

// The plug-in's window over one processor. It is laid out in fixed design
// coordinates of 470 x 550 and shown at a scale of 1 to 2: every child carries
// the transform scale (width / 470), and the editor paints under the same
// transform. It talks to the processor only through the parameter-state
// object, the meter fields and the window-scale fields.
//
// The member order matters: the look-and-feels outlive every control that
// uses them, and every attachment goes before the control it binds.
class TolmEditor : public juce::AudioProcessorEditor,
                   public juce::Timer
{
public:
    // The lamp rows of the compressor's and the gate's gain reduction.
    using LampMeter = norvtolm::LampMeter;

    explicit TolmEditor (TolmStripProcessor&);
    ~TolmEditor() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    // The 41 ms refresh: meters, lamp rows, mode-button texts, scale checks.
    void timerCallback() override;

    // Scale
    float getSavedScale() const;
    void applyScale (float scale);

    // The context menu, built afresh from the current state; showContextMenu
    // shows it at a screen position and returns at once.
    juce::PopupMenu buildContextMenu();
    void showContextMenu (juce::Point<int> screenPosition);

    // The commands of the context menu.
    void selectEditorScale (float scale);
    void toggleForceMono();
    void selectMeterSource (int source);
    void toggleShowMeterValue();
    void showSavePresetDialog();
    void saveStartupDefault();
    static void clearStartupDefault();
    void applyFactoryPreset (const norvtolm::FactoryPreset&);
    void loadUserPreset (const juce::File&);

    // The open Save Preset dialog, if any.
    juce::AlertWindow* getSavePresetWindow() const noexcept { return savePresetWindow.get(); }

private:
    // Opens the context menu on a right-click anywhere in the window, also on
    // the child components, which still take the press themselves.
    struct RightClickCatcher : public juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent&) override;
        TolmEditor* editor = nullptr;
    };

    // Control set
    void createControls();
    void addKnob (const norvtolm::KnobRow&);
    void addToggle (const norvtolm::ToggleRow&);
    void addPullSwitch (const norvtolm::PullSwitchRow&);
    norvtolm::TolmButton* addModeButton (const char* text, const juce::String& elementId, int x, int y);
    void addEqBand (const norvtolm::EqBandRow&);
    void addCaption (const char* text, const juce::String& elementId, juce::Rectangle<int> fallback);
    void placeMeter (norvtolm::DragBox& box, const juce::String& elementId, juce::Rectangle<int> fallback);
    void addFaderAndScale();
    void addMeterValueLabel();
    void fitFaderToOutputMeter();
    void bindButton (norvtolm::TolmButton&, const juce::String& parameterId);
    void cycleChoice (const char* parameterId);
    std::function<juce::String (double)> valueText (norvtolm::ValueText);

    // Refresh
    float meterLevel() const;
    void refreshMeterValue (float level);
    void refreshLamps (GateMode);
    void refreshModeButtons (GateMode);
    void checkScale();
    float parameterValue (const char* parameterId) const;
    float scaleFactor() const;
    juce::Point<float> toDesign (juce::Point<float> editorPosition) const;

    // Scale
    void applySavedScaleAsync();
    void reapplyProcessorScaleAsync();

    // Context menu
    juce::PopupMenu buildPresetMenu();
    juce::PopupMenu buildSizeMenu();
    juce::PopupMenu buildMeterMenu();

    // Presets
    void savePresetDialogFinished (int result);
    void reopenSavePresetDialog (const juce::String& typedName, const juce::String& problem);
    void tellUser (const juce::String& title, const juce::String& message);

    RightClickCatcher rightClickCatcher;
    TolmStripProcessor& processorRef;

    norvtolm::TolmLookAndFeel tolmLookAndFeel;
    norvtolm::TolmSwitchLnf switchLookAndFeel;
    norvsum::VodLookAndFeel faderLookAndFeel;

    // The value pop-ups of the knobs and the fader show on this layer, over
    // every control. As a child of the window it carries the window's scale,
    // so the pop-ups grow with everything else. It takes no clicks.
    juce::Component popUpLayer;

    juce::OwnedArray<norvtolm::KnobGroup> knobs;
    juce::OwnedArray<norvtolm::DragLabel> captions;
    juce::OwnedArray<norvtolm::TolmButton> buttons;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    norvtolm::TolmButton* gateModeButton = nullptr;
    norvtolm::TolmButton* linkModeButton = nullptr;

    // The static panel, drawn once per pixel size and then composited.
    norvsum::PanelPainter panel;

    norvtolm::TolmFader fader;
    norvtolm::FaderScale faderScale;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> faderAttachment;

    std::unique_ptr<juce::AlertWindow> savePresetWindow;

    bool attached = false;
    bool asyncResizePending = false;
    bool reapplying = false; // the re-apply's own resize is running
    bool beingDestroyed = false;
    int resizeRetryCount = 0;
    int scaleCheckTicks = 0;

    // The level of silence on the meters, and of a held peak that was reset.
    static constexpr float silenceDb = -100.0f;

    int meterSource = 0;
    bool showMeterValue = false;
    float peakHoldDb = silenceDb;
    juce::Label meterValueLabel;

    norvsum::LedBargraph outMeter;
    LampMeter compLamps;
    LampMeter gateLamps;
    norvtolm::DragBox outMeterBox { outMeter };
    norvtolm::DragBox compLampsBox { compLamps };
    norvtolm::DragBox gateLampsBox { gateLamps };

    // Shows the buttons' tooltips: one window for every open editor of the
    // module, since the host shows none of its own for a plug-in's controls.
    juce::SharedResourcePointer<juce::TooltipWindow> tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TolmEditor)
};
