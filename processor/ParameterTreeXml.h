#pragma once

#include <juce_core/juce_core.h>

// Parses the XML text of a parameter tree (a state blob's text, the
// startup-default file, a preset) as the plug-in accepts it: null when the text
// is not XML, declares a document type, or repeats an attribute in one tag.
//
// Our files never declare a document type; refusing one keeps entity
// definitions, which can expand without bound, out of the parser. A repeated
// attribute is not XML either, and would leave the parameters reading one
// value while the tree saves another.
std::unique_ptr<juce::XmlElement> parseParameterTreeXml (const juce::String& text);
