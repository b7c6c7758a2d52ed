/*
 * Draws vertical linear sliders as a channel fader and passes every other style to LookAndFeel_V4.
 * The geometry comes from the slider's value and its optional "capWidthMult" and "insetCapTravel"
 * properties. It is then painted as the slot and ticks, the cap body, and the grip and highlight,
 * in that order, so the cap covers the slot.
 */
#include "editor/lookandfeel/VodLookAndFeel.h"

#include "editor/lookandfeel/FaderGeometry.h"

namespace norvsum
{
namespace
{
    FaderGeometry faderGeometry (juce::Rectangle<int> trackArea, juce::Slider& slider)
    {
        const auto& properties = slider.getProperties();
        // The proportion goes through valueToProportionOfLength, so a skewed slider places the cap
        // as its own mapping does. A missing property gives a width multiple of 1 and centred
        // travel.
        return { trackArea,
                 (float) slider.getHeight(),
                 (float) slider.valueToProportionOfLength (slider.getValue()),
                 (float) (double) properties.getWithDefault ("capWidthMult", 1.0),
                 (bool) properties.getWithDefault ("insetCapTravel", false) };
    }

    void drawSlotAndTicks (juce::Graphics& g, const FaderGeometry& fader)
    {
        g.setColour (juce::Colour (0xff060608));
        // The slot is a near-black rounded rectangle with a slightly lighter rim.
        g.fillRoundedRectangle (fader.slot, 2.0f);
        g.setColour (juce::Colour (0xff3a3a3e));
        g.drawRoundedRectangle (fader.slot, 2.0f, 0.8f);

        g.setColour (juce::Colour (0xff6a6a6e));

        // Each dB mark gets a tick on both sides of the slot.
        for (size_t i = 0; i < FaderGeometry::tickDecibels.size(); ++i)
        {
            g.fillRect (fader.leftTick (i));
            g.fillRect (fader.rightTick (i));
        }
    }

    void drawCapBody (juce::Graphics& g, const FaderGeometry& fader)
    {
        const auto& cap = fader.cap;
        juce::Path outline;
        outline.addRoundedRectangle (cap, 2.0f);
        // The shadow is 3 px below the cap with radius 6 and is drawn before the cap, so only its
        // spread shows.
        juce::DropShadow (juce::Colour (0x99000000), 6, { 0, 3 }).drawForPath (g, outline);

        // The gradient runs over the cap's own top and bottom, so it moves with the cap.
        g.setGradientFill ({ juce::Colour (0xffdccca3), fader.centreX, cap.getY(), juce::Colour (0xff978964), fader.centreX, cap.getBottom(), false });
        g.fillRoundedRectangle (cap, 2.0f);
        g.setColour (juce::Colour (0xbf000000));
        g.drawRoundedRectangle (cap, 2.0f, 1.0f);

        // The shading darkens the cap's upper half, strongest 1 px below its top and gone by its
        // middle, inset 1 px at the sides.
        g.setGradientFill ({ juce::Colour (0x2e000000), fader.centreX, cap.getY() + 1.0f,
                             juce::Colour (0x00000000), fader.centreX, cap.getY() + cap.getHeight() / 2.0f, false });
        g.fillRect (juce::Rectangle<float> (cap.getX() + 1.0f, cap.getY() + 1.0f, cap.getWidth() - 2.0f, cap.getHeight() / 2.0f));
    }

    void drawGrip (juce::Graphics& g, const FaderGeometry& fader)
    {
        // Narrow caps get neither grip lines nor the top highlight.
        if (! fader.hasGrip())
            return;

        for (int i = 0; i < FaderGeometry::numGripLines; ++i)
        {
            const auto line = fader.gripLine (i);
            const bool middle = i == FaderGeometry::middleGripLine;
            // The middle line is drawn darker than the others.
            g.setColour (juce::Colour (middle ? 0xd9000000 : 0x73000000));
            g.fillRect (line);

            // Every line but the middle one has a light edge below it.
            if (! middle)
            {
                g.setColour (juce::Colour (0x2effffff));
                g.fillRect (line.translated (0.0f, 1.0f));
            }
        }

        g.setColour (juce::Colour (0x4cffffff));
        // The top highlight goes on last, over the cap body.
        g.fillRect (fader.topHighlight());
    }
}

void VodLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Horizontal and rotary styles get the standard drawing unchanged.
    if (style != juce::Slider::LinearVertical && style != juce::Slider::LinearBarVertical)
    {
        LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    // The cap follows the slider's value itself, not the positions handed in.
    const auto fader = faderGeometry ({ x, y, width, height }, slider);
    drawSlotAndTicks (g, fader);
    drawCapBody (g, fader);
    drawGrip (g, fader);
}
}
