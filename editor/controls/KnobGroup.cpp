/*
 * Builds a knob group and, on every resize, places its labels from the layout store, centres a
 * square knob between them and recomputes where the scale numbers go and at which angles.
 * placeMarks() depends on the centre and radius that resized() has just set, and the numbers layer
 * is fed only after that.
 */
#include "editor/controls/KnobGroup.h"

#include "editor/layout/DesignSettings.h"

#include <cmath>

namespace norvtolm
{
KnobGroup::KnobGroup (const juce::String& parameterId,
                      const juce::String& name,
                      juce::NormalisableRange<float> parameterRange,
                      std::vector<ScaleMark> scaleMarks,
                      float rotaryStartAngle,
                      float rotaryEndAngle)
    : nameLabel (name, false),
      valueLabel ({}, false),
      range (std::move (parameterRange)),
      marks (std::move (scaleMarks)),
      startAngle (rotaryStartAngle),
      endAngle (rotaryEndAngle),
      id (norvsum::elementIdOf (parameterId))
{
    nameLabel.colour = juce::Colour (0xffeef3f5);
    nameLabel.fontHeight = 9.5f;
    valueLabel.colour = juce::Colour (0xffdfe6ea);
    valueLabel.fontHeight = 9.5f;

    addAndMakeVisible (knob);
    addAndMakeVisible (nameLabel);
    addChildComponent (valueLabel);
    // Added after the knob, so the numbers are painted over it.
    addAndMakeVisible (scaleNumbers);
    setInterceptsMouseClicks (false, true);
}

void KnobGroup::resized()
{
    auto& layout = norvsum::DesignSettings::instance();
    const auto w = getWidth();
    const auto h = getHeight();

    nameLabel.setBounds (layout.boundsFor (id + "_n", { 0, 0, w, 12 }));
    valueLabel.setBounds (layout.boundsFor (id + "_v", { 0, h - 12, w, 12 }));

    // The knob leaves room for the scale numbers around it.
    const auto size = std::max (std::min (h - 30, w - 46), 16);
    // For an 86 x 82 group: size = max(min(52, 40), 16) = 40, so the knob sits at (23, 21, 40, 40)
    // with radius 19, and the marks lie 22 pixels from the centre (43, 41).
    knob.setBounds (w / 2 - size / 2, h / 2 - size / 2, size, size);

    centreX = (float) (w / 2);
    centreY = (float) (h / 2);
    radius = 0.5f * (float) size - 1.0f;

    placeMarks();
    // The layer spans the whole group, so the marks' group coordinates serve as its own
    // coordinates.
    scaleNumbers.setBounds (getLocalBounds());
    scaleNumbers.place (placedMarks);
}

void KnobGroup::placeMarks()
{
    // Angles count from 12 o'clock; the screen's from 3 o'clock. The quarter
    // turn is the rounded value the scales were laid out with.
    constexpr auto quarterTurn = 1.5708f;
    const auto distance = radius + 3.0f;
    juce::String angles;

    placedMarks.clear();

    for (const auto& mark : marks)
    {
        const auto proportion = juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (mark.value));
        const auto angle = startAngle + (endAngle - startAngle) * proportion;

        // At angle 0, cos is about 0 and sin about -1, so the mark sits straight above the centre;
        // screen y grows downwards, so larger angles run clockwise.
        placedMarks.push_back ({ std::cos (angle - quarterTurn) * distance + centreX,
                                 std::sin (angle - quarterTurn) * distance + centreY,
                                 juce::String (juce::CharPointer_UTF8 (mark.text)) });

        // Each angle is written with four decimals and followed by a comma, including the last
        // one.
        angles << juce::String ((double) angle, 4) << ",";
    }

    knob.getProperties().set ("scaleN", angles);
}
}
