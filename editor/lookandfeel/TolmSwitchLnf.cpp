/*
 * Paints a pull switch as a round LED in buttonOnColourId. The toggle state chooses the lit or
 * unlit LED, then a dark outline is drawn and, while pressed, a dark overlay. Text drawing is left
 * empty, so a caption set on the button never appears.
 */
#include "editor/lookandfeel/TolmSwitchLnf.h"

#include "editor/lookandfeel/SwitchLedGeometry.h"

namespace norvtolm
{
namespace
{
    void drawLitLed (juce::Graphics& g, const SwitchLedGeometry& led, juce::Colour colour)
    {
        const auto s = led.size, cx = led.centre.x, cy = led.centre.y;

        // The glow spills over the LED; the switch's bounds clip it.
        g.setGradientFill ({ colour.withAlpha ((juce::uint8) 0x8c), cx, cy, colour.withAlpha ((juce::uint8) 0), cx + s, cy, true });
        // The glow square reaches 0.85 LED sizes past the LED on each side, and the radial fade
        // reaches one size from the centre.
        g.fillRect (led.square.expanded (0.85f * s));

        g.setColour (colour.darker (0.25f));
        g.fillEllipse (led.square);

        // The glass centre sits 12 % of the size above the LED's centre. Its fade radius of 0.67
        // sizes reaches past the LED's edge at 0.5.
        const auto glassY = cy - 0.12f * s;
        juce::ColourGradient glass (colour.brighter (0.9f).interpolatedWith (juce::Colours::white, 0.45f), cx, glassY,
                                    colour.withAlpha ((juce::uint8) 0), cx + 0.67f * s, glassY, true);
        glass.addColour (0.5, colour.brighter (0.15f));
        g.setGradientFill (glass);
        g.fillEllipse (led.square);

        g.setColour (juce::Colour (0x80ffffff));
        // A bright spot near the LED's upper left gives it a glassy look.
        g.fillEllipse (led.square.getX() + 0.22f * s, led.square.getY() + 0.16f * s, 0.3f * s, 0.22f * s);
    }

    void drawUnlitLed (juce::Graphics& g, const SwitchLedGeometry& led, juce::Colour colour, bool highlighted)
    {
        const auto s = led.size, cx = led.centre.x, cy = led.centre.y;

        // The unlit LED runs from a darkened, desaturated colour above the centre to near black at
        // its bottom edge.
        g.setGradientFill ({ colour.darker (0.78f).withMultipliedSaturation (0.55f), cx, cy - 0.2f * s,
                             juce::Colour (0xff15181b), cx, cy + s / 2.0f, false });
        g.fillEllipse (led.square);

        // Only an unlit LED takes the hover tint. A lit LED looks the same whether hovered or not.
        if (highlighted)
        {
            g.setColour (colour.withAlpha ((juce::uint8) 0x4c));
            g.fillEllipse (led.square);
        }

        g.setColour (juce::Colour (0x12ffffff));
        g.fillEllipse (led.square.getX() + 0.24f * s, led.square.getY() + 0.16f * s, 0.28f * s, 0.2f * s);
    }
}

void TolmSwitchLnf::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                          bool highlighted, bool down)
{
    const SwitchLedGeometry led ((float) button.getWidth(), (float) button.getHeight());
    const auto colour = button.findColour (juce::TextButton::buttonOnColourId);

    if (button.getToggleState())
        drawLitLed (g, led, colour);
    else
        drawUnlitLed (g, led, colour, highlighted);

    g.setColour (juce::Colour (0x99000000));
    g.drawEllipse (led.square, 0.8f);

    // The press overlay goes on after the outline, so it darkens both the LED and its rim.
    if (down)
    {
        g.setColour (juce::Colour (0x2e000000));
        g.fillEllipse (led.square);
    }
}

// The body is empty, so the button's text is never drawn.
void TolmSwitchLnf::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
}
