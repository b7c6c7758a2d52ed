#include "editor/TolmEditor.h"

#include "editor/EditorFonts.h"
#include "processor/ParameterIds.h"

// Painting: the static panel behind the controls, and the "MONO" badge over
// them while Force Mono is on.

namespace
{
const juce::Rectangle<float> monoBadge { 208.0f, 520.0f, 54.0f, 15.0f };
}

void TolmEditor::paint (juce::Graphics& g)
{
    panel.paint (g, getWidth(), getHeight());
}

void TolmEditor::paintOverChildren (juce::Graphics& g)
{
    if (parameterValue (ParameterIds::forceMono) <= 0.5f)
        return;

    g.addTransform (juce::AffineTransform::scale (scaleFactor()));
    g.setColour (juce::Colour (0xffe2882a));
    g.fillRoundedRectangle (monoBadge, 7.5f);
    g.setColour (juce::Colour (0x4c000000));
    g.drawRoundedRectangle (monoBadge, 7.5f, 0.8f);
    g.setColour (juce::Colour (0xe0000000));
    g.setFont (norvtolm::boldFont (10.0f));
    g.drawText ("MONO", monoBadge, juce::Justification::centred, true);
}
