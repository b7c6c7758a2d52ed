#pragma once

#include "editor/controls/ScaleMark.h"
#include "editor/controls/TolmFader.h"

#include <array>

namespace norvtolm
{
// The dB numbers printed beside the fader, in this order. Levels below 0 are
// printed without their sign; the lowest is the infinity sign.
inline constexpr std::array<ScaleMark, 9> faderScaleMarks { {
    { 10.0f, "10" },
    { 5.0f, "5" },
    { 0.0f, "0" },
    { -5.0f, "5" },
    { -10.0f, "10" },
    { -20.0f, "20" },
    { -30.0f, "30" },
    { -40.0f, "40" },
    { -60.0f, "\xe2\x88\x9e" },
} };

// The dB scale beside the fader. Each mark sits level with the centre of the
// fader cap when the fader stands at that level, whatever the fader's taper.
// The scale and the fader must be siblings.
class FaderScale : public juce::Component
{
public:
    FaderScale() = default;

    void paint (juce::Graphics& g) override;

    // The fader the marks follow; set by the owner before the first paint,
    // not owned.
    TolmFader* fader = nullptr;

private:
    void paintMark (juce::Graphics& g, const ScaleMark& mark, float markY);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FaderScale)
};
}
