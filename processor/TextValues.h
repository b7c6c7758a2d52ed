#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Numbers and switches in text from outside the plug-in (a session's state, a
// preset, the startup default, the window's settings file). They are read
// without JUCE's readers of numbers in text, which gather digits in an int
// and overflow on a long run of them.

// A number as text: an optional sign, digits with an optional decimal point,
// an optional exponent, white space around it allowed. None for anything
// else, and for a number too large for a double.
std::optional<double> readNumber (const juce::String& text);

// A switch as text: on for a number other than 0, or for "true" or "yes" in
// any case, as JUCE reads a switch's text; off for anything else. The
// plug-in writes 1 and 0.
bool readSwitch (const juce::String& text);
