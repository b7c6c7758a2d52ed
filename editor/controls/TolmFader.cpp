#include "editor/controls/TolmFader.h"

#include "editor/lookandfeel/FaderGeometry.h"

namespace norvtolm
{
float TolmFader::capHeight() const
{
    return norvsum::FaderGeometry::capHeightFor ((float) getHeight());
}

float TolmFader::capCentreY (double value)
{
    const auto cap = (double) capHeight();
    return (float) ((1.0 - valueToProportionOfLength (value)) * (getHeight() - cap) + cap / 2.0);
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
