#pragma once

#include "editor/controls/DragLabel.h"
#include "editor/controls/ScaleMark.h"
#include "editor/controls/ScaleNumbers.h"
#include "editor/controls/ValueEntrySlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace norvtolm
{
// One rotary control with its name label, a value label and the scale numbers
// printed around the knob. It places its parts from the layout store and tells
// the knob's look-and-feel, through the knob's property "scaleN", at which
// angles the scale marks lie.
//
// Only the knob takes clicks. The window configures the knob (style, rotary
// angles, look-and-feel, Alt toggle) and binds it through `attachment`.
class KnobGroup : public juce::Component
{
public:
    // The marks are values in the parameter's units; the angles are the knob's
    // rotary range in radians from 12 o'clock, growing clockwise (a start
    // above the end turns counter-clockwise).
    KnobGroup (const juce::String& parameterId,
               const juce::String& name,
               juce::NormalisableRange<float> parameterRange,
               std::vector<ScaleMark> scaleMarks,
               float rotaryStartAngle,
               float rotaryEndAngle);

    void resized() override;

    ValueEntrySlider knob;
    // Declared after the knob, so that it is destroyed first.
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    DragLabel nameLabel;
    // Hidden and never given a text: the knob's value shows in the slider's
    // pop-up display instead. It keeps its place in the layout.
    DragLabel valueLabel;
    const juce::NormalisableRange<float> range;
    const std::vector<ScaleMark> marks;
    const float startAngle, endAngle;

    // Valid after the first layout.
    std::vector<PlacedMark> placedMarks;
    float centreX = 0.0f, centreY = 0.0f;
    float radius = 1.0f;
    // Paints the placed marks over the knob.
    ScaleNumbers scaleNumbers;

    // The element id: "tolm_" and the parameter ID.
    const juce::String id;

private:
    void placeMarks();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobGroup)
};
}
