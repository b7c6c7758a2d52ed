/*
 * Paints the panel's knobs and lamp buttons, building a fresh geometry from the component's size
 * on each call. A knob is painted back to front: scale ticks and arc outside the body, the body
 * with its knurl, the cap, then the pointer. A button's background paints the body, then the lamp
 * lit or unlit by toggle state, then the lamp outline. The text is drawn in a separate call from
 * the same geometry, so it stays on the body. Later layers cover earlier ones, so the order of the
 * calls decides what shows.
 */
#include "editor/lookandfeel/TolmLookAndFeel.h"

#include "editor/EditorFonts.h"
#include "editor/lookandfeel/KnobGeometry.h"
#include "editor/lookandfeel/LampButtonGeometry.h"

namespace norvtolm
{
namespace
{
    // Moves both ends down by the distance, for the shadow line drawn under a line before the line
    // itself.
    juce::Line<float> lowered (juce::Line<float> line, float distance)
    {
        return { line.getStart().translated (0.0f, distance), line.getEnd().translated (0.0f, distance) };
    }

    // The knurl is laid out in plain screen angles, 0 pointing right.
    juce::Point<float> pointAtScreenAngle (const KnobGeometry& knob, float angle, float distance)
    {
        // pointAt measures from 12 o'clock, so adding a quarter turn back gives an angle from 3
        // o'clock that grows clockwise on screen.
        return knob.pointAt (angle + juce::MathConstants<float>::halfPi, distance);
    }

    juce::Rectangle<float> circle (float centreX, float centreY, float radius)
    {
        // The bounding square of the circle, as the ellipse calls take it.
        return { centreX - radius, centreY - radius, 2.0f * radius, 2.0f * radius };
    }

    // Tick shadows are 0.5 px lower and a little wider than the light ticks drawn over them. Ticks
    // run from 74 % of the scale radius out to the scale radius, which is outside the body at 72
    // %.
    void drawKnobScale (juce::Graphics& g, const KnobGeometry& knob, const std::vector<float>& marks)
    {
        for (int k = 0; k < KnobGeometry::numTicks; ++k)
        {
            const auto angle = knob.tickAngle (k);
            const juce::Line<float> tick (knob.pointAt (angle, 0.74f * knob.scaleRadius), knob.pointAt (angle, knob.scaleRadius));
            g.setColour (juce::Colour (0x47000000));
            g.drawLine (lowered (tick, 0.5f), 2.3f);
            g.setColour (juce::Colour (0xccffffff));
            g.drawLine (tick, 2.1f);
        }

        juce::Path arc;

        // Each piece starts a new sub-path, so the gaps between pieces stay empty. Path arcs take
        // angles clockwise from 12 o'clock, the same as the rotary angles.
        for (const auto& segment : knob.scaleArc (marks))
            arc.addCentredArc (knob.centreX, knob.centreY, knob.scaleRadius, knob.scaleRadius, 0.0f, segment.from, segment.to, true);

        g.setColour (juce::Colour (0x52000000));
        // A wider dark stroke under a narrower light one outlines the arc. Butt ends stop the
        // strokes at the pieces' ends, so the gaps keep the width scaleArc gives them.
        g.strokePath (arc, juce::PathStrokeType (3.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        g.setColour (juce::Colour (0xb8ffffff));
        g.strokePath (arc, juce::PathStrokeType (2.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    void drawKnurl (juce::Graphics& g, const KnobGeometry& knob)
    {
        // Forty ridges place one every 9 degrees.
        constexpr int numLines = 40;
        constexpr auto step = juce::MathConstants<float>::twoPi / (float) numLines;

        for (int j = 0; j < numLines; ++j)
        {
            const auto t = (float) j * step;
            g.setColour (juce::Colour (0x73000000));
            // The ridges only span the ring between the cap's radius and the body's edge, the part
            // the cap leaves showing.
            g.drawLine ({ pointAtScreenAngle (knob, t, knob.capRadius), pointAtScreenAngle (knob, t, 0.99f * knob.bodyRadius) }, 1.1f);

            // The light catches the ridges towards the upper left.
            const auto light = 0.5f + 0.5f * std::cos (t + 2.356f);
            // With the shown cos term, the light line's alpha runs from 0.05 on the lower right to
            // 0.15 on the upper left. Each light line sits halfway between two dark ridges.
            const auto between = t + step / 2.0f;
            g.setColour (juce::Colours::white.withAlpha (0.05f + 0.1f * light));
            g.drawLine ({ pointAtScreenAngle (knob, between, knob.capRadius), pointAtScreenAngle (knob, between, 0.98f * knob.bodyRadius) }, 1.0f);
        }
    }

    void drawKnobBody (juce::Graphics& g, const KnobGeometry& knob)
    {
        const auto cx = knob.centreX, cy = knob.centreY, b = knob.bodyRadius;
        const auto bounds = circle (cx, cy, b);
        juce::Path outline;
        outline.addEllipse (bounds);
        // The shadow is drawn first, 2 px lower with radius 5, so the body covers all of it but
        // the spread below and around.
        juce::DropShadow (juce::Colour (0x61000000), 5, { 0, 2 }).drawForPath (g, outline);

        // The fill runs from a grey at the body's top to near black at its bottom, with a middle
        // stop at 55 %.
        juce::ColourGradient fill (juce::Colour (0xff3c4045), cx, cy - b, juce::Colour (0xff0b0c0e), cx, cy + b, false);
        fill.addColour (0.55, juce::Colour (0xff181a1d));
        g.setGradientFill (fill);
        g.fillEllipse (bounds);

        // The knurl goes over the fill but under the rim light and the outline.
        drawKnurl (g, knob);

        juce::Path rim;
        // The arc from -2.5 to -0.4 rad lies counter-clockwise of 12 o'clock, a light edge on the
        // body's left and upper left.
        rim.addCentredArc (cx, cy, b - 0.7f, b - 0.7f, 0.0f, -2.5f, -0.4f, true);
        g.setColour (juce::Colour (0x24ffffff));
        g.strokePath (rim, juce::PathStrokeType (1.1f));

        g.setColour (juce::Colour (0x8c000000));
        g.drawEllipse (bounds, 0.8f);
    }

    void drawKnobCap (juce::Graphics& g, const KnobGeometry& knob, juce::Colour capColour)
    {
        const auto cx = knob.centreX, cy = knob.centreY, c = knob.capRadius;
        const auto bounds = circle (cx, cy, c);

        // The cap's shadow falls 1.5 px below it.
        g.setColour (juce::Colour (0x73000000));
        // The shadow is 0.6 px larger in radius, so it also shows thinly at the cap's sides.
        g.fillEllipse (circle (cx, cy + 1.5f, c + 0.6f));

        // The fill is brighter 55 % of the radius above the centre, darker 75 % below it, and the
        // plain cap colour midway.
        juce::ColourGradient fill (capColour.brighter (0.13f), cx, cy - 0.55f * c, capColour.darker (0.17f), cx, cy + 0.75f * c, false);
        fill.addColour (0.5, capColour);
        g.setGradientFill (fill);
        g.fillEllipse (bounds);

        {
            // The saved state restores the clip when the block ends, so the outlines after it are
            // not clipped to the cap.
            juce::Graphics::ScopedSaveState saved (g);
            juce::Path outline;
            outline.addEllipse (bounds);
            g.reduceClipRegion (outline);
            const auto glossX = cx - 0.3f * c, glossY = cy - 0.42f * c;
            // A radial gloss, centred up and to the left of the cap's centre, fades to nothing
            // over 1.35 cap radii.
            g.setGradientFill ({ juce::Colour (0x21ffffff), glossX, glossY, juce::Colour (0x00ffffff), glossX + 1.35f * c, glossY, true });
            g.fillEllipse (bounds);
        }

        g.setColour (juce::Colour (0x1affffff));
        // A faint light ring 0.6 px inside the edge, then a dark outline on the edge itself.
        g.drawEllipse (bounds.reduced (0.6f), 0.9f);
        g.setColour (juce::Colour (0x59000000));
        g.drawEllipse (bounds, 0.8f);
    }

    void drawKnobPointer (juce::Graphics& g, const KnobGeometry& knob, juce::Colour capColour)
    {
        const auto c = knob.capRadius;
        // The pointer runs from 8 % to 92 % of the cap's radius along the value angle. Its shadow,
        // 0.7 px lower, is drawn first.
        const juce::Line<float> pointer (knob.pointAt (knob.valueAngle, 0.08f * c), knob.pointAt (knob.valueAngle, 0.92f * c));
        g.setColour (juce::Colour (0x38000000));
        g.drawLine (lowered (pointer, 0.7f), 2.8f);
        g.setColour (KnobGeometry::pointerColour (capColour));
        g.drawLine (pointer, 2.4f);
    }

    void drawButtonBody (juce::Graphics& g, const LampButtonGeometry& button, bool highlighted, bool down)
    {
        const auto& body = button.body;
        // Hovering lifts the base colour slightly.
        const auto base = juce::Colour (highlighted ? 0xffd2d1c9 : 0xffd0cfc7);
        // The gradient spans from y 1 to height + 1, the body's top to its bottom.
        g.setGradientFill ({ base.brighter (0.13f), 1.0f, 1.0f, base.darker (0.15f), 1.0f, button.height + 1.0f, false });
        g.fillRoundedRectangle (body, 2.0f);

        g.setColour (juce::Colour (0x8cffffff));
        // The light line at the top and the dark line at the bottom are inset 1.6 px from the
        // body's sides, which keeps them inside the 2 px rounded corners.
        g.drawLine (2.6f, 2.0f, body.getWidth() - 0.6f, 2.0f, 1.0f);
        g.setColour (juce::Colour (0x47000000));
        g.drawLine (2.6f, button.height, body.getWidth() - 0.6f, button.height, 1.0f);
        g.setColour (juce::Colour (0x80000000));
        g.drawRoundedRectangle (body, 2.0f, 0.8f);

        // Pressing darkens the whole body with a translucent layer over the outline.
        if (down)
        {
            g.setColour (juce::Colour (0x21000000));
            g.fillRoundedRectangle (body, 2.0f);
        }
    }

    void drawLitLamp (juce::Graphics& g, const LampButtonGeometry& button, juce::Colour lampColour)
    {
        const auto& lamp = button.lamp;
        const auto lx = button.lampCentre.x, ly = button.lampCentre.y, m = lamp.getWidth(), h = button.height;
        // The glow reaches the larger of the button's height and the lamp's width, so a tall
        // narrow lamp still glows beyond its ends.
        const auto reach = std::max (h, m);

        // The glow spills over the body's end; the button's bounds clip it.
        g.setGradientFill ({ lampColour.withAlpha ((juce::uint8) 0x73), lx, ly, lampColour.withAlpha ((juce::uint8) 0), lx + reach, ly, true });
        // The glow rectangle reaches 5 px past the lamp's sides and runs from y -4 to height + 6.
        g.fillRect (juce::Rectangle<float> (lamp.getX() - 5.0f, -4.0f, m + 10.0f, h + 10.0f));

        g.setColour (lampColour.darker (0.28f));
        g.fillRoundedRectangle (lamp, 1.6f);

        {
            // The clip gives the rectangle fill the lamp's rounded shape, and the saved state
            // lifts it again for the highlight.
            juce::Graphics::ScopedSaveState saved (g);
            juce::Path glass;
            glass.addRoundedRectangle (lamp, 1.6f);
            g.reduceClipRegion (glass);
            const auto glassY = 1.0f + 0.42f * h;
            // The glass is near white at 42 % of the height down and fades out at 62 % of the
            // glow's reach, with a brighter lamp colour midway.
            juce::ColourGradient fill (lampColour.brighter (0.9f).interpolatedWith (juce::Colours::white, 0.4f), lx, glassY,
                                       lampColour.withAlpha ((juce::uint8) 0), lx + 0.62f * reach, glassY, true);
            fill.addColour (0.5, lampColour.brighter (0.18f).withAlpha ((juce::uint8) 0xeb));
            g.setGradientFill (fill);
            g.fillRect (lamp);
        }

        g.setColour (juce::Colour (0x6bffffff));
        // The reflection is a small ellipse left of the lamp's centre, 10 % down from the top.
        g.fillEllipse (lx - 0.28f * m, 1.0f + 0.1f * h, 0.42f * m, 0.16f * h);
    }

    void drawUnlitLamp (juce::Graphics& g, const LampButtonGeometry& button, juce::Colour lampColour)
    {
        const auto& lamp = button.lamp;
        const auto lx = button.lampCentre.x, m = lamp.getWidth(), h = button.height;

        // An unlit lamp is a darkened, desaturated version of the same colour, darker at the
        // bottom.
        g.setGradientFill ({ lampColour.withMultipliedSaturation (0.55f).withMultipliedBrightness (0.3f), lx, 1.0f,
                             lampColour.withMultipliedSaturation (0.4f).withMultipliedBrightness (0.15f), lx, h + 1.0f, false });
        g.fillRoundedRectangle (lamp, 1.6f);

        g.setColour (juce::Colour (0x0fffffff));
        g.fillEllipse (lx - 0.26f * m, 1.0f + 0.12f * h, 0.4f * m, 0.14f * h);
    }
}

// The colour passed in is ignored. Both the lit and unlit lamp take buttonOnColourId, and the
// toggle state chooses which is drawn.
void TolmLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool highlighted, bool down)
{
    const LampButtonGeometry shape ((float) button.getWidth(), (float) button.getHeight());
    drawButtonBody (g, shape, highlighted, down);

    const auto lampColour = button.findColour (juce::TextButton::buttonOnColourId);

    if (button.getToggleState())
        drawLitLamp (g, shape, lampColour);
    else
        drawUnlitLamp (g, shape, lampColour);

    // The lamp's outline goes on last, over either lamp.
    g.setColour (juce::Colour (0x9e000000));
    g.drawRoundedRectangle (shape.lamp, 1.6f, 0.9f);
}

// The text colour is fixed, and hover and press do not change it.
void TolmLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const LampButtonGeometry shape ((float) button.getWidth(), (float) button.getHeight());
    const auto text = button.getButtonText();
    const auto fit = shape.textFitFor (text);

    g.setFont (norvtolm::boldFont (fit.fontHeight));
    g.setColour (juce::Colour (0xff1b1d1f));
    // The text is fitted, centred, into the body rounded to whole pixels, on no more than the
    // fit's line count.
    g.drawFittedText (text, shape.textArea(), juce::Justification::centred, fit.maxLines);
}

void TolmLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The geometry is rebuilt on each paint, so the knob follows any change of bounds or value.
    const KnobGeometry knob ({ x, y, width, height }, sliderPos, rotaryStartAngle, rotaryEndAngle);
    const auto capColour = KnobGeometry::capColour (slider.findColour (juce::Slider::rotarySliderFillColourId));

    // A slider without the "scaleN" property gives no marks, so the arc is drawn as one piece over
    // the whole travel.
    drawKnobScale (g, knob, KnobGeometry::parseMarks (slider.getProperties()["scaleN"].toString()));
    drawKnobBody (g, knob);
    drawKnobCap (g, knob, capColour);
    drawKnobPointer (g, knob, capColour);
}
}
