/*
 * createControls walks the creation-order table and hands each step to the adder for its kind,
 * which looks up the row, builds the control, asks the layout store for its rectangle and adds it
 * to the window. It then adds the fader, the meters, the readout, the link button and the
 * captions. Since each control is added in turn, later ones lie on top. Toggles and pull switches
 * are bound to their parameters through button attachments. Knobs use slider attachments. The two
 * mode buttons are bound to nothing; a click steps their choice parameter through cycleChoice.
 */
#include "editor/TolmEditor.h"

#include "editor/ControlTables.h"
#include "editor/EditorFonts.h"
#include "editor/layout/DesignSettings.h"
#include "processor/ParameterIds.h"
#include "strip/Dynamics.h"

// The control set: every knob, switch and button, the fader with its scale,
// the meters' places, the peak readout and the captions. Every element asks
// the layout store for its rectangle under its element id ("tolm_" and the
// parameter ID for a bound control), with a fallback for ids the layout lacks.

namespace
{
using norvtolm::TolmButton;

constexpr juce::uint32 modeButtonColour = 0xffe8c93a;
constexpr juce::uint32 pullSwitchColour = 0xffd2372a;
// Toggles and mode buttons always take this size; only the top-left corner of their layout
// rectangle is read.
constexpr int buttonWidth = 46, buttonHeight = 17;
constexpr int pullSwitchSize = 11;
// A knob group always takes this size; the layout rectangle only gives its centre.
constexpr int knobGroupWidth = 88, knobGroupHeight = 84;

juce::Rectangle<int> layoutBounds (const juce::String& id, juce::Rectangle<int> fallback)
{
    return norvsum::DesignSettings::instance().boundsFor (id, fallback);
}

// The default pop-up text, e.g. 3.14159 gives "3.14".
juce::String twoDecimals (double value)
{
    return juce::String (value, 2);
}
}

void TolmEditor::createControls()
{
    using Kind = norvtolm::CreationStep::Kind;

    for (auto& step : norvtolm::creationOrder())
    {
        switch (step.kind)
        {
            case Kind::knob:
                addKnob (norvtolm::knobRow (step.key));
                break;
            case Kind::toggle:
                addToggle (norvtolm::toggleRow (step.key));
                break;
            case Kind::pullSwitch:
                addPullSwitch (norvtolm::pullSwitchRow (step.key));
                break;
            case Kind::gateModeButton:
                // The gate button is bound to no parameter; its click steps the gate mode instead.
                gateModeButton = addModeButton ("GATE", "tolm_gateGateB", 8, 494);
                gateModeButton->onClick = [this]
                { cycleChoice (ParameterIds::gateMode); };
                break;
            case Kind::eqBand:
                addEqBand (norvtolm::eqBandRow (step.key));
                break;
        }
    }

    addFaderAndScale();
    // The meter box goes in before the readout and the fader fit, since both read its bounds.
    placeMeter (outMeterBox, "tolm_outMeter", { 432, 132, 30, 458 });
    outMeter.glass = true;
    addMeterValueLabel();
    fitFaderToOutputMeter();

    placeMeter (compLampsBox, "tolm_lcMeter3", { 6, 462, 144, 22 });
    compLamps.lampColour = juce::Colour (0xffe23a2e);
    // The compressor's lamps span 20 dB and the gate's span 40 dB.
    compLamps.rangeDb = 20.0f;
    compLamps.label = "L/C";

    placeMeter (gateLampsBox, "tolm_expMeter3", { 6, 488, 144, 22 });
    gateLamps.lampColour = juce::Colour (0xff2fd24a);
    gateLamps.rangeDb = 40.0f;
    gateLamps.label = "EXP";

    linkModeButton = addModeButton ("DUAL", "tolm_linkMode", 56, 514);
    linkModeButton->setTooltip (juce::String::fromUTF8 ("Stereo mode: DUAL = independent L/R dynamics \xc2\xb7 STEREO = comp + gate linked (console link bus, image locked)"));
    linkModeButton->onClick = [this]
    { cycleChoice (ParameterIds::linkMode); };

    // Captions come last, so they lie over every control.
    for (auto& caption : norvtolm::captionTable())
        addCaption (caption.text, caption.elementId, caption.fallback);
}

void TolmEditor::addKnob (const norvtolm::KnobRow& row)
{
    // Without its parameter a knob is still placed, over JUCE's default range.
    auto* parameter = processorRef.apvts.getParameter (row.parameterId);
    const auto range = parameter != nullptr ? parameter->getNormalisableRange() : juce::NormalisableRange<float>();
    // The group's own id is both its component ID and its layout key.
    auto* group = knobs.add (new norvtolm::KnobGroup (row.parameterId, row.name, range, row.marks, row.startAngle, row.endAngle));
    group->setComponentID (group->id);

    auto& knob = group->knob;
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // The final true stops the knob at each end instead of wrapping past it.
    knob.setRotaryParameters (row.startAngle, row.endAngle, true);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (row.colour));
    knob.setLookAndFeel (&tolmLookAndFeel);
    knob.invertY = row.invertY;

    if (parameter != nullptr)
    {
        group->attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, knob, nullptr);
        knob.altToggle = true;
        // The default in the group range's own units: with a linear range of -18..18, a normalised
        // default of 0.5 gives 0.
        knob.toggleValue = group->range.convertFrom0to1 (parameter->getDefaultValue());
    }

    knob.textFromValueFunction = valueText (row.valueText);

    const juce::Rectangle<int> fallback { row.centre.x - knobGroupWidth / 2, row.centre.y - knobGroupHeight / 2, knobGroupWidth, knobGroupHeight };
    const auto r = layoutBounds (group->id, fallback);
    // Only the layout rectangle's centre is kept. A fallback centre of (216, 100) gives a fallback
    // of (172, 58, 88, 84). A layout rectangle of (100, 100, 40, 40) places the group at (76, 78).
    group->setBounds (r.getX() + r.getWidth() / 2 - knobGroupWidth / 2, r.getY() + r.getHeight() / 2 - knobGroupHeight / 2, knobGroupWidth, knobGroupHeight);
    addAndMakeVisible (group);

    // The pop-up appears on the shared layer above every control and hides 2000 ms after the value
    // last changed.
    knob.setPopupDisplayEnabled (true, true, &popUpLayer, 2000);
}

void TolmEditor::addToggle (const norvtolm::ToggleRow& row)
{
    auto* button = buttons.add (new TolmButton());
    button->setButtonText (juce::String::fromUTF8 (row.text));
    button->setClickingTogglesState (true);
    button->setLookAndFeel (&tolmLookAndFeel);
    button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (row.colour));
    button->setTooltip (row.tooltip);

    const auto r = layoutBounds (norvsum::elementIdOf (row.parameterId), { row.position.x, row.position.y, buttonWidth, buttonHeight });
    button->setBounds (r.getX(), r.getY(), buttonWidth, buttonHeight);
    // The attachment at once sets the button's state from the parameter.
    bindButton (*button, row.parameterId);
}

void TolmEditor::addPullSwitch (const norvtolm::PullSwitchRow& row)
{
    auto* button = buttons.add (new TolmButton());
    button->setClickingTogglesState (true);
    button->setLookAndFeel (&switchLookAndFeel);
    button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (pullSwitchColour));

    const auto r = layoutBounds (norvsum::elementIdOf (row.parameterId), { row.position.x, row.position.y, pullSwitchSize, pullSwitchSize });
    button->setBounds (r.getX(), r.getY(), pullSwitchSize, pullSwitchSize);
    bindButton (*button, row.parameterId);
}

void TolmEditor::bindButton (TolmButton& button, const juce::String& parameterId)
{
    button.setComponentID (norvsum::elementIdOf (parameterId));
    addAndMakeVisible (button);
    buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (processorRef.apvts, parameterId, button));
}

norvtolm::TolmButton* TolmEditor::addModeButton (const char* text, const juce::String& id, int x, int y)
{
    auto* button = buttons.add (new TolmButton());
    button->setButtonText (text);
    button->setLookAndFeel (&tolmLookAndFeel);
    button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (modeButtonColour));

    // The button's look follows its parameter through the refresh; a click
    // only steps the parameter.
    button->setClickingTogglesState (false);
    button->setComponentID (id);

    const auto r = layoutBounds (id, { x, y, buttonWidth, buttonHeight });
    button->setBounds (r.getX(), r.getY(), buttonWidth, buttonHeight);
    addAndMakeVisible (button);
    return button;
}

void TolmEditor::addEqBand (const norvtolm::EqBandRow& band)
{
    const auto gain = band.prefix + "Gain";
    const auto frequency = band.prefix + "Freq";

    // 3.927 to 8.6394 rad runs from 7:30 through 12 o'clock to 4:30, leaving the gap at the
    // bottom. The frequency knob's 0.7854 to 5.4978 runs from 1:30 through 6 o'clock to 10:30,
    // leaving it at the top.
    addKnob ({ gain, band.name, band.colour, { 216, band.y }, { { -18, "-" }, { 18, "+" } }, 3.927f, 8.6394f });
    addKnob ({ frequency, "Hz", band.colour, { 304, band.y }, band.frequencyMarks, 0.7854f, 5.4978f });

    if (band.hasQ)
    {
        // A band with Q has a middle knob between gain and frequency.
        addKnob ({ band.prefix + "Q", "Q", band.colour, { 260, band.y }, {}, 3.927f, 8.6394f });
    }
    else
    {
        // Without Q, the shelf and high-Q toggles sit one above the other in the Q knob's place: 9
        // above and 7 below the band's row.
        addToggle ({ band.prefix + "Shelf", "SHF", { 246, band.y - 9 }, modeButtonColour });
        addToggle ({ band.prefix + "HiQ", "HI-Q", { 246, band.y + 7 }, modeButtonColour });
    }
}

void TolmEditor::addCaption (const char* text, const juce::String& id, juce::Rectangle<int> fallback)
{
    auto* caption = captions.add (new norvtolm::DragLabel (text, true));
    caption->setComponentID (id);
    caption->setBounds (layoutBounds (id, fallback));
    addAndMakeVisible (caption);
}

void TolmEditor::placeMeter (norvtolm::DragBox& box, const juce::String& id, juce::Rectangle<int> fallback)
{
    box.setComponentID (id);
    // A meter keeps the layout rectangle whole, its size included, unlike a button or knob.
    box.setBounds (layoutBounds (id, fallback));
    addAndMakeVisible (box);
}

void TolmEditor::addFaderAndScale()
{
    fader.setSliderStyle (juce::Slider::LinearVertical);
    fader.setSliderSnapsToMousePosition (false);
    fader.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    fader.setLookAndFeel (&faderLookAndFeel);
    fader.setComponentID ("tolm_fader");
    // This height is only a start: fitFaderToOutputMeter trims it to the meter.
    fader.setBounds (layoutBounds ("tolm_fader", { 353, 132, 75, 458 }));
    addAndMakeVisible (fader);

    faderAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processorRef.apvts, ParameterIds::fader, fader);
    fader.textFromValueFunction = twoDecimals;
    fader.setPopupDisplayEnabled (true, true, &popUpLayer, 2000);

    // Read by the fader's look-and-feel: a narrower cap that stays inside the travel.
    fader.getProperties().set ("capWidthMult", 0.682);
    fader.getProperties().set ("insetCapTravel", true);

    // The scale is given the fader it marks.
    faderScale.fader = &fader;
    faderScale.setComponentID ("tolm_faderScale4");
    faderScale.setBounds (layoutBounds ("tolm_faderScale4", { 344, 132, 32, 458 }));
    addAndMakeVisible (faderScale);
}

void TolmEditor::addMeterValueLabel()
{
    meterValueLabel.setJustificationType (juce::Justification::centred);
    meterValueLabel.setFont (norvtolm::boldFont (10.0f));
    meterValueLabel.setColour (juce::Label::textColourId, juce::Colour (0xffcfe8d6));
    // A click on the readout reaches the editor, which resets the held peak.
    meterValueLabel.setInterceptsMouseClicks (false, false);
    meterValueLabel.setComponentID ("tolm_meterValue");

    const auto b = outMeterBox.getBounds();
    // The readout is 16 wider than the meter on each side and ends 3 above its top. The fallback
    // meter (432, 132, 30, 458) gives (416, 116, 62, 13).
    meterValueLabel.setBounds (b.getX() - 16, b.getY() - 16, b.getWidth() + 32, 13);
    // It is added hidden and then shown only when the setting asks for it.
    addChildComponent (meterValueLabel);
    meterValueLabel.setVisible (showMeterValue);
}

void TolmEditor::fitFaderToOutputMeter()
{
    // The fader and its scale end level with the meter's bottom, less an inset,
    // whatever rows the layout gives them.
    const auto f = fader.getBounds();
    const auto b = outMeterBox.getBounds();
    const int span = b.getBottom() - f.getY();
    // Rounded to the nearest pixel. Fader y 132 and meter bottom 590 give a span of 458 and an
    // inset of 32 (458 × 0.07 + 0.5 = 32.56). The fader then runs from 164 with height 394.
    const int inset = (int) ((float) span * 0.07f + 0.5f);

    fader.setBounds (f.getX(), f.getY() + inset, f.getWidth(), span - 2 * inset);
    // The scale keeps its own x and width but takes the fader's vertical run.
    faderScale.setBounds (faderScale.getX(), f.getY() + inset, faderScale.getWidth(), span - 2 * inset);
}

std::function<juce::String (double)> TolmEditor::valueText (norvtolm::ValueText kind)
{
    // The threshold texts read the pull switch when the text is made.
    const auto pulled = [this] (const char* pullId, double value, double pull)
    {
        // A pull switch counts as on above 0.5, and the shown threshold is then lowered by the
        // pull.
        return twoDecimals (parameterValue (pullId) > 0.5f ? value - pull : value);
    };

    switch (kind)
    {
        case norvtolm::ValueText::compThreshold:
            return [pulled] (double x)
            { return pulled (ParameterIds::compThrPull, x, dynamics::compThresholdPullDb); };
        case norvtolm::ValueText::gateThreshold:
            return [pulled] (double x)
            { return pulled (ParameterIds::gateThrPull, x, dynamics::gateThresholdPullDb); };
        case norvtolm::ValueText::compRelease:
            return [] (double x)
            { return x >= dynamics::automaticReleaseFromMs ? juce::String ("AUTO") : twoDecimals (x); };
        case norvtolm::ValueText::twoDecimals:
            break;
    }

    // The plain kind and any other value get two decimals.
    return twoDecimals;
}

void TolmEditor::cycleChoice (const char* parameterId)
{
    auto* parameter = processorRef.apvts.getParameter (parameterId);

    if (parameter == nullptr)
        return;

    // Each click is one complete change gesture with one value: the next
    // choice, wrapping round.
    const auto numChoices = parameter->getNumSteps();
    const auto index = (int) (parameterValue (parameterId) + 0.5f);
    // The raw value is the choice index. With 3 choices, index 2 gives next 0, sent as 0 / 2 = 0,
    // and index 0 gives 1, sent as 1 / 2 = 0.5.
    const auto next = (index + 1) % numChoices;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost ((float) next / (float) (numChoices - 1));
    parameter->endChangeGesture();
}

float TolmEditor::parameterValue (const char* parameterId) const
{
    const auto* value = processorRef.apvts.getRawParameterValue (parameterId);
    // A parameter that is missing reads as 0, the first choice and a switch that is off.
    return value != nullptr ? value->load() : 0.0f;
}
