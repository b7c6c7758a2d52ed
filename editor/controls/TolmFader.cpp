#include "editor/controls/TolmFader.h"

#include "editor/lookandfeel/FaderGeometry.h"

namespace norvtolm
{
float TolmFader::capHeight() const
{
    return norvsum::FaderGeometry::capHeightFor ((float) getHeight());
}

float TolmFader::capTravel() const
{
    return (float) getHeight() - capHeight();
}

float TolmFader::capCentreY (double value)
{
    return (float) ((1.0 - valueToProportionOfLength (value)) * capTravel() + capHeight() / 2.0);
}

// A drag moves the value by the pointer's distance over the drag extent, so
// an extent equal to the cap's travel keeps the cap under the pointer. Both
// are in the fader's own coordinates, which the window's scale leaves alone
// (it scales by a transform). JUCE takes the extent in whole pixels; the
// built-in layout's travel is whole, and any other is off by less than half a
// pixel over its whole length.
void TolmFader::resized()
{
    ValueEntrySlider::resized();
    setMouseDragSensitivity (std::max (1, juce::roundToInt (capTravel())));
}

// The cap with a margin of 8 pixels above and below it.
bool TolmFader::isOnCap (float y)
{
    const auto cap = capHeight();
    const auto centre = capCentreY (getValue());
    const auto top = centre - cap / 2.0f - 8.0f;
    const auto bottom = std::max (centre + cap / 2.0f + 8.0f, top);
    return top <= y && y < bottom;
}

void TolmFader::mouseDown (const juce::MouseEvent& e)
{
    capGrabbed = isOnCap (e.position.y);

    if (capGrabbed)
        ValueEntrySlider::mouseDown (e);
}

void TolmFader::mouseDrag (const juce::MouseEvent& e)
{
    if (capGrabbed)
        ValueEntrySlider::mouseDrag (e);
}

void TolmFader::mouseUp (const juce::MouseEvent& e)
{
    if (capGrabbed)
        ValueEntrySlider::mouseUp (e);

    capGrabbed = false;
}
}
