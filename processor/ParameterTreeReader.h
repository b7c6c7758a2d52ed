#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A parameter tree from outside the plug-in (a session's state, a preset, the
// startup default) is read by the values the plug-in knows, never handed to
// JUCE's generic value-tree reader: that reader trusts sizes written in the
// text (an attribute named "base64:..." allocates what its text claims) and
// keeps whatever else the text holds, which every later save writes again.

// The type of the parameter tree's root, as the plug-in writes it.
inline constexpr const char* parameterTreeType = "PARAMS";

// The tree to replace the parameter state with: the state's own rows, each
// with its value from the text's first "PARAM" row of that ID under the
// root, read as a number (processor/TextValues.h) and limited to the
// parameter's range, or the parameter's default where the text holds no such
// row or the row's value is not a number. Nothing else of the text is kept:
// its root's type and attributes, other elements and attributes, rows nested
// deeper and repeated rows.
juce::ValueTree readParameterTree (const juce::XmlElement& text, juce::AudioProcessorValueTreeState& state);

// Replaces the parameter state with the known values of a parameter tree in a
// file from outside (a preset, the startup default), read as the guarded
// reader takes it (processor/UntrustedXml.h). A file it refuses, or a missing
// one, changes nothing.
void loadParameterTreeFile (const juce::File& file, juce::AudioProcessorValueTreeState& state);
