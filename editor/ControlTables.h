#pragma once

#include "editor/controls/ScaleMark.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The content of the window as data: every knob, toggle, EQ band and caption,
// and the order in which the window creates its controls (which is also their
// stacking order, later ones on top).
namespace norvtolm
{
// What a knob's pop-up shows for its value.
enum class ValueText
{
    twoDecimals,
    compThreshold, // follows the compressor's threshold pull
    gateThreshold, // follows the gate's threshold pull
    compRelease    // "AUTO" at the top of the range
};

struct KnobRow
{
    juce::String parameterId;
    const char* name;
    juce::uint32 colour;
    juce::Point<int> centre; // fallback centre, when the layout has no row
    std::vector<ScaleMark> marks;
    float startAngle, endAngle; // radians from 12 o'clock, clockwise
    bool invertY = false;       // an upward drag turns a counter-clockwise knob clockwise
    ValueText valueText = ValueText::twoDecimals;
};

struct ToggleRow
{
    juce::String parameterId;
    const char* text;          // UTF-8
    juce::Point<int> position; // fallback top-left corner
    juce::uint32 colour;       // the lamp
    const char* tooltip = "";
};

struct PullSwitchRow
{
    juce::String parameterId;
    juce::Point<int> position; // fallback top-left corner
};

struct EqBandRow
{
    juce::String prefix; // of the band's parameter IDs: prefix + "Gain", "Freq", "Q"...
    const char* name;
    int y;
    bool hasQ; // a Q knob, or the shelf and high-Q toggles
    juce::uint32 colour;
    std::vector<ScaleMark> frequencyMarks;
};

struct CaptionRow
{
    const char* text;
    const char* elementId;
    juce::Rectangle<int> fallback;
};

// One step of the creation order of the knobs, toggles, pull switches and
// EQ bands: which table the control comes from and its key there.
struct CreationStep
{
    enum class Kind
    {
        knob,
        toggle,
        pullSwitch,
        gateModeButton,
        eqBand
    };

    Kind kind;
    const char* key; // parameter ID, or an EQ band's prefix
};

const std::vector<KnobRow>& knobTable();
const std::vector<ToggleRow>& toggleTable();
const std::vector<PullSwitchRow>& pullSwitchTable();
const std::vector<EqBandRow>& eqBandTable();
const std::vector<CaptionRow>& captionTable();
const std::vector<CreationStep>& creationOrder();

const KnobRow& knobRow (const juce::String& parameterId);
const ToggleRow& toggleRow (const juce::String& parameterId);
const PullSwitchRow& pullSwitchRow (const juce::String& parameterId);
const EqBandRow& eqBandRow (const juce::String& prefix);
}
