#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Numbers and switches in text from outside the plug-in (a session's state, a
// preset, the startup default, the window's settings and layout files). Their
// digits are read by std::from_chars, which is correctly rounded and the same
// on every platform and in every locale, never by JUCE's readers of numbers
// in text, which are not the same on Linux and Windows. The white space
// allowed around a number or a switch is XML's own, space, tab, carriage
// return and line feed, whatever else the platform or the locale counts as
// white space.

// A number as text: an optional sign, digits with an optional decimal point,
// an optional exponent, white space around it allowed. None for anything
// else, and for a value too large for a double; a value too small for a
// double is zero with its sign, as is a zero. The value decides, not the
// digits written: "0e400" is 0, "0.001e310" is 1e307.
std::optional<double> readNumber (const juce::String& text);

// A switch as text: on for a number other than 0, or for "true" or "yes" in
// any letter case, as JUCE reads a switch's text; off for anything else. The
// plug-in writes 1 and 0.
bool readSwitch (const juce::String& text);

// A whole number as C's atoi reads one: after white space, an optional sign
// and the digits up to the first other character, 0 without digits. Values
// past the limits of an int are taken as those limits.
int readLeadingInteger (const juce::String& text);
