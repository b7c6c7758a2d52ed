/*
 * Works out, in component pixels, where a vertical channel fader's slot, dB ticks, cap and cap
 * grip go. The constructor fixes the slot and the cap once, from the track area, the component's
 * height and the value's proportion. Every other method derives its rectangle from those fields.
 * The tick methods read the track area, while the grip and highlight methods read the cap.
 */
#include "editor/lookandfeel/FaderGeometry.h"

#include <algorithm>

namespace norvsum
{
// Worked in double, so that a 400 px fader gets a cap of exactly 60 px.
float FaderGeometry::capHeightFor (float componentHeight)
{
    // The 55 px floor takes over below about 367 px: a 300 px fader would get 45 px from the 15 %,
    // so it gets 55.
    return (float) std::max (0.15 * componentHeight, 55.0);
}

FaderGeometry::FaderGeometry (juce::Rectangle<int> area, float componentHeight, float proportion,
                              float capWidthMultiple, bool insetCapTravel)
    : trackArea (area),
      centreX ((float) area.getX() + (float) area.getWidth() / 2.0f),
      slotWidth (std::max (0.18f * (float) area.getWidth(), 8.0f))
{
    // The slot starts at y 0 and runs the component's full height, not just the track area's
    // height, and it is centred on the track area's middle.
    slot = { centreX - slotWidth / 2.0f, 0.0f, slotWidth, componentHeight };

    const auto capHeight = capHeightFor (componentHeight);
    const auto capWidth = 0.556f * (float) area.getWidth() * capWidthMultiple;
    // On a 400 px fader with a 60 px cap, proportion 1 puts the top at 0 when inset and at -30
    // when not, so the cap pokes out above the component. Proportion 0.5 gives 170 either way.
    const auto capTop = insetCapTravel ? (componentHeight - capHeight) * (1.0f - proportion)
                                       : componentHeight * (1.0f - proportion) - capHeight / 2.0f;
    cap = { centreX - capWidth / 2.0f, capTop, capWidth, capHeight };
}

int FaderGeometry::tickY (size_t i) const
{
    // Index i must be below tickDecibels.size(). For -12 dB, 24 dB below the top is a third of the
    // 72 dB span: a track at y 10 and 360 px high gives 10 + 120 = 130. The cast truncates.
    const auto decibelsBelowTop = 12.0f - tickDecibels[i];
    return (int) ((float) trackArea.getY() + (float) trackArea.getHeight() * decibelsBelowTop / 72.0f);
}

juce::Rectangle<float> FaderGeometry::leftTick (size_t i) const
{
    // Each tick is 3 px wide and ends 1 px short of the slot's edge. The right tick starts 1 px
    // past the slot's other edge.
    return { slot.getX() - 4.0f, (float) tickY (i), 3.0f, 1.0f };
}

juce::Rectangle<float> FaderGeometry::rightTick (size_t i) const
{
    return { slot.getRight() + 1.0f, (float) tickY (i), 3.0f, 1.0f };
}

bool FaderGeometry::hasGrip() const
{
    // Grip lines and the highlight are inset 3 px on each side. A cap 6 px wide or narrower would
    // leave them no width.
    return cap.getWidth() > 6.0f;
}

int FaderGeometry::gripLineY (int i) const
{
    const auto top = cap.getY() + 0.2f * cap.getHeight();
    const auto bottom = cap.getY() + 0.8f * cap.getHeight();
    // The lines run evenly from 20 % to 80 % of the cap's height. A 60 px cap at y 100 spans 112
    // to 148 in steps of 6.
    return (int) (top + (float) i * (bottom - top) / (float) (numGripLines - 1));
}

juce::Rectangle<float> FaderGeometry::gripLine (int i) const
{
    return { cap.getX() + 3.0f, (float) gripLineY (i), cap.getWidth() - 6.0f, 1.0f };
}

juce::Rectangle<float> FaderGeometry::topHighlight() const
{
    // The top is truncated to a whole pixel before adding 1, so the highlight lands on a pixel
    // row.
    return { cap.getX() + 3.0f, (float) (int) cap.getY() + 1.0f, cap.getWidth() - 6.0f, 1.0f };
}
}
