#pragma once

#include <juce_core/juce_core.h>

// Parses XML that comes from outside the plug-in (a state blob's text, the
// startup default, a preset, the window's settings and layout files) as the
// plug-in accepts it: null when the text is not XML, declares a document type,
// holds a processing instruction past the XML declaration or an incomplete
// character reference, or repeats an attribute in one tag.
//
// Our files hold one element after the XML declaration and nothing else.
// Refusing the rest keeps out of JUCE's parser the entity definitions of a
// document type, which can expand without bound, and processing instructions,
// which it can loop on forever when text follows them, and references cut short,
// after which it can read past the end of the text. A repeated attribute is
// not XML either, and would leave the parameters reading one value while the
// tree saves another.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);

// The same for text given as bytes, which must be strict UTF-8 (no overlong
// forms, surrogates or code points past U+10FFFF): JUCE's own check lets some
// of these through, and its XML writer then saves them as text that its parser
// refuses. The text ends at the first zero byte, as a C string does.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const char* bytes, int length);

// A file of XML read as the plug-in state is: strict UTF-8, then parsed as
// above. Files are untrusted input like a session (another program, a sync
// tool or a damaged disk may have written them); one larger than any file of
// ours could be is refused unread. Null when the file is missing, too large or
// not acceptable.
constexpr juce::int64 maxUntrustedXmlFileSize = 1 << 20;
std::unique_ptr<juce::XmlElement> readUntrustedXmlFile (const juce::File& file);
