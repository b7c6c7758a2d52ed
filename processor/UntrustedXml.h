#pragma once

#include <juce_core/juce_core.h>

// XML that comes from outside the plug-in (a state blob's text, the startup
// default, a preset, the window's settings and layout files), read as the
// plug-in accepts it.

// The most bytes of XML read from outside: a saved state of ours is about
// 5 KB. A longer text or file is refused.
constexpr int maxUntrustedXmlBytes = 1 << 20;

// Parses the bytes as XML, or gives null. The bytes must be strict UTF-8 (no
// overlong forms, surrogates or code points past U+10FFFF): JUCE's own check
// lets some of these through, and its XML writer then saves them as text that
// its parser refuses. As Windows editors save text, a UTF-8 byte-order mark
// at the start is skipped, and UTF-16 after its byte-order mark (either byte
// order) is read as the same text in UTF-8, which must then be no longer than
// maxUntrustedXmlBytes and hold no unpaired surrogate. The text ends at the
// first zero byte, or zero unit of UTF-16, as a C string does. Its shape must pass the checks of processor/XmlShape.h: one element,
// no document type, whose entity definitions JUCE's parser can expand without
// bound, no processing instruction past the XML declaration, on which it can
// loop forever, no reference cut short, after which it can read past the end
// of the text, no repeated attribute, which would leave the parameters
// reading one value while the tree saves another, and no nesting, names or
// references past the limits that keep JUCE's parser and the value trees made
// from it within little stack and time.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const char* bytes, int length);

// Reads the stream's bytes as parseUntrustedXml does, taking at most one byte
// past maxUntrustedXmlBytes from it whatever length it reports: a longer
// stream is refused.
std::unique_ptr<juce::XmlElement> readUntrustedXml (juce::InputStream& stream);

// True when the file, its links followed, is a regular file: not a folder, a
// FIFO, whose opening blocks until something writes to it, or a device, which
// reports no size and reads without end.
bool isRegularFile (const juce::File& file);

// A file of XML read as the plug-in state is. Files are untrusted input like a
// session: another program, a sync tool or a damaged disk may have written
// them. Null when the file is missing or not a regular file, larger than
// maxUntrustedXmlBytes or not acceptable.
std::unique_ptr<juce::XmlElement> readUntrustedXmlFile (const juce::File& file);
