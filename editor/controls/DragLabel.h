#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace norvtolm
{
// A painted text that takes no mouse clicks, so they fall through to whatever
// lies beneath: either a boxed section caption or a plain label.
class DragLabel : public juce::Component
{
public:
    DragLabel (const juce::String& text, bool boxed);

    void paint (juce::Graphics& g) override;

    const juce::String text;
    const bool boxed;

    // Colour and font height of the plain style; the owner may change them
    // before the first paint.
    juce::Colour colour { 0xffeef3f5 };
    float fontHeight = 9.0f;

private:
    void paintCaption (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragLabel)
};
}
