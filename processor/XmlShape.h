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

// At most this many characters in one attribute value that are references or
// that JUCE's writer writes as references (everything but letters, digits,
// space and plain punctuation), so that a tree saved from what was read reads
// back. JUCE's parser copies the value so far at each reference.
constexpr int maxEscapesPerValue = 16;

// True when the bytes (UTF-8, no zero byte) are one element after an optional
// XML declaration, white space and comments, with element and attribute names
// of ASCII letters, digits and "_-:.", attribute values in quotes, every '&' of
// text or value opening a complete reference ("&amp;", "&#38;", "&#x26;"), no
// document type, no processing instruction past the declaration, no attribute
// repeated in one tag, and within the limits above. What follows the root
// element is not looked at: JUCE's parser never reads it.
bool isAcceptable (const char* text, size_t length);
}
