/*
 * Screens parameter-tree text both before and after JUCE parses it. Two textual checks run before
 * parseXML. The first rejects any processing instruction or DOCTYPE that follows the optional
 * leading declaration. The second rejects any malformed character reference. After parsing, a
 * recursive walk over the elements rejects any element that names the same attribute twice.
 */
#include "processor/ParameterTreeXml.h"

namespace
{
// Compares each attribute's name with every earlier one in the same element, then recurses into
// the children.
bool hasRepeatedAttribute (const juce::XmlElement& element)
{
    for (int i = 1; i < element.getNumAttributes(); ++i)
        for (int j = 0; j < i; ++j)
            if (element.getAttributeName (i) == element.getAttributeName (j))
                return true;

    for (const auto* child : element.getChildIterator())
        if (hasRepeatedAttribute (*child))
            return true;

    return false;
}

// Every '&' must open a complete reference ("&amp;", "&#38;", "&#x26;").
// JUCE's parser steps one character past a numeric one that is cut short,
// which at the end of the text is past the end of its buffer.
bool hasIncompleteReference (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != '&')
            continue;

        // Skips "#" for a numeric reference and "#x" or "#X" for a hex one. It then checks each
        // character up to ";" against hex digits, decimal digits or, for a named reference,
        // letters and digits.
        auto q = p + 1;
        const auto numeric = *q == '#';
        const auto hex = numeric && (q[1] == 'x' || q[1] == 'X');
        q += hex ? 2 : (numeric ? 1 : 0);

        int length = 0;
        for (; ! q.isEmpty() && *q != ';'; ++q, ++length)
            if (hex       ? juce::CharacterFunctions::getHexDigitValue (*q) < 0
                : numeric ? ! juce::CharacterFunctions::isDigit (*q)
                          : ! juce::CharacterFunctions::isLetterOrDigit (*q))
                return true;

        // A reference the text ends inside, or an empty body such as "&;" or "&#x;", counts as
        // incomplete.
        if (*q != ';' || length == 0)
            return true;
    }

    return false;
}

bool hasInstructionOrDocumentType (const juce::String& text)
{
    const auto body = text.trimStart();
    // Only a single leading "<?xml ... ?>" is allowed. Any later "<?" or "<!DOCTYPE" rejects the
    // text, wherever it appears, because this is a plain substring search.
    const auto afterDeclaration = body.startsWith ("<?xml") ? body.fromFirstOccurrenceOf ("?>", false, false) : body;
    return afterDeclaration.contains ("<?") || afterDeclaration.contains ("<!DOCTYPE");
}
}

std::unique_ptr<juce::XmlElement> parseParameterTreeXml (const juce::String& text)
{
    if (hasInstructionOrDocumentType (text) || hasIncompleteReference (text))
        return {};

    auto xml = juce::parseXML (text);

    if (xml != nullptr && hasRepeatedAttribute (*xml))
        return {};

    return xml;
}
