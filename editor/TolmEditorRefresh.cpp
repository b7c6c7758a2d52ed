#include "editor/TolmEditor.h"

#include "editor/EditorSettings.h"
#include "editor/panel/PanelDrawing.h"
#include "processor/ParameterIds.h"

// The window's live behaviour between commands: the 41 ms refresh that carries
// the processor's meters to the bargraph, the peak readout and the lamp rows
// and keeps the mode buttons in step with their parameters; the logo link, the
// readout reset and the right-click menu.
//
// A tick repaints nothing that has not changed: the bargraph animates on its
// own timer, the lamp rows repaint only when their level moves, and texts and
// states are compared before they are set.

namespace
{
constexpr const char* makerSite = "https://norvaudio.example/sarnel-channel";

// A choice parameter's raw value as the choice of its index.
template <typename Choice>
Choice choiceOf (float rawValue)
{
    return static_cast<Choice> ((int) (rawValue + 0.5f));
}
}

void TolmEditor::timerCallback()
{
    if (beingDestroyed)
        return;

    const auto level = meterLevel();
    outMeter.targetDb = juce::jlimit (silenceDb, 10.0f, level);

    refreshMeterValue (level);

    const auto gateMode = choiceOf<GateMode> (parameterValue (ParameterIds::gateMode));
    refreshLamps (gateMode);
    refreshModeButtons (gateMode);
    checkScale();
}

float TolmEditor::meterLevel() const
{
    switch (meterSource)
    {
        case norvtolm::outputRms:
            return processorRef.outRmsDb;
        case norvtolm::inputPeak:
            return processorRef.inPeakDb;
        case norvtolm::inputRms:
            return processorRef.inRmsDb;
        default:
            return processorRef.outPeakDb;
    }
}

void TolmEditor::refreshMeterValue (float level)
{
    if (showMeterValue)
    {
        peakHoldDb = std::max (peakHoldDb, level);
        meterValueLabel.setText (peakHoldDb <= -99.0f ? juce::String (juce::CharPointer_UTF8 ("-\xe2\x88\x9e"))
                                                      : juce::String (peakHoldDb, 1),
                                 juce::dontSendNotification);
    }

    if (meterValueLabel.isVisible() != showMeterValue)
        meterValueLabel.setVisible (showMeterValue);
}

void TolmEditor::refreshLamps (GateMode gateMode)
{
    compLamps.setLevel (parameterValue (ParameterIds::compOn) > 0.5f ? processorRef.compGrDb.load() : 0.0f);
    gateLamps.setLevel (gateMode != GateMode::off ? processorRef.gateGrDb.load() : 0.0f);

    // The row reads "EXP" while the gate is off too.
    const juce::String caption = gateMode == GateMode::gate ? "GATE" : "EXP";

    if (gateLamps.label != caption)
    {
        gateLamps.label = caption;
        gateLamps.repaint();
    }
}

void TolmEditor::refreshModeButtons (GateMode gateMode)
{
    gateModeButton->setButtonText (gateMode == GateMode::off ? "OFF" : gateMode == GateMode::expander ? "EXP"
                                                                                                      : "GATE");
    gateModeButton->setToggleState (gateMode != GateMode::off, juce::dontSendNotification);

    const auto stereo = choiceOf<LinkMode> (parameterValue (ParameterIds::linkMode)) != LinkMode::dual;
    linkModeButton->setButtonText (stereo ? "STEREO" : "DUAL");
    linkModeButton->setToggleState (stereo, juce::dontSendNotification);
}

juce::Point<float> TolmEditor::toDesign (juce::Point<float> position) const
{
    return position / scaleFactor();
}

void TolmEditor::mouseMove (const juce::MouseEvent& event)
{
    setMouseCursor (norvsum::logoSquare.contains (toDesign (event.position)) ? juce::MouseCursor::PointingHandCursor
                                                                             : juce::MouseCursor::NormalCursor);
}

void TolmEditor::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;

    const auto point = toDesign (event.position);

    // The readout ignores clicks so that they arrive here and reset the held peak.
    if (showMeterValue && meterValueLabel.getBounds().toFloat().contains (point))
    {
        peakHoldDb = silenceDb;
        return;
    }

    if (norvsum::logoSquare.contains (point))
        juce::URL (makerSite).launchInDefaultBrowser();
}
