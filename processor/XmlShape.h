#pragma once

#include <cstddef>

// The shape of XML text from outside the plug-in, checked in one pass over
// its bytes, without recursion and in time linear in its length, before JUCE's
// parser sees it. JUCE's parser descends once per nested element on the
// caller's stack, keeps attribute names in a process-wide sorted pool, and
// grows an attribute value's string by exactly each piece it reads; the
// limits below keep each of these small whatever the text holds. Our own
// files nest two deep, use six names and no references in attribute values.
namespace xmlshape
{
// Elements nest at most this deep, the root counted as the first level.
constexpr int maxNesting = 16;

// At most this many distinct element and attribute names in one text: each
// new attribute name, and each element name of a value tree made from the
// text, moves every pooled name after it.
constexpr int maxNames = 64;

// At most this many elements and attributes in one text. JUCE's parser makes
// an object for each of them, which costs far more than the bytes that spell
// it: a text of tiny elements up to the size limit took 23 ms to parse. Our
// state holds 54 elements and 110 attributes, a full layout file some 100
// elements.
constexpr int maxElements = 1024;
constexpr int maxAttributes = 4096;

// At most this many characters in one attribute value that are references or
// that JUCE's writer writes as references (everything but letters, digits,
// space and plain punctuation), so that a tree saved from what was read reads
// back. JUCE's parser copies the value so far at each reference.
constexpr int maxEscapesPerValue = 16;

// At most this many bytes copied for the references in attribute values:
// JUCE's parser grows a value's string by exactly each piece it reads, so at
// each reference it copies the value read so far. A reference in a long
// value costs as much as a long value of its own.
constexpr int maxBytesCopiedForReferences = 1 << 20;

// At most this many references in character data, where JUCE's parser makes
// a string of each. Our files hold no character data at all.
constexpr int maxReferencesInText = 1024;

// At most this many CDATA sections and runs of character data between markup
// that hold more than white space: JUCE's parser makes a text element of each,
// an object and its string, whatever little text it holds. A run goes on
// across comments, as in the parser. Our files hold no character data at all.
constexpr int maxTextElements = 1024;

// True when the bytes (UTF-8, no zero byte) are one element after an optional
// XML declaration, white space and comments, with element and attribute names
// of ASCII letters, digits and "_-:.", attribute values in quotes, every '&' of
// text or value opening a complete reference ("&amp;", "&#38;", "&#x26;"), no
// document type, no processing instruction past the declaration, no attribute
// repeated in one tag, and within the limits above. What follows the root
// element is not looked at: JUCE's parser never reads it.
bool isAcceptable (const char* text, size_t length);
}
