#include "processor/ParameterTreeXml.h"

namespace
{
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

    bool hasInstructionOrDocumentType (const juce::String& text)
    {
        const auto body = text.trimStart();
        const auto afterDeclaration = body.startsWith ("<?xml") ? body.fromFirstOccurrenceOf ("?>", false, false) : body;
        return afterDeclaration.contains ("<?") || afterDeclaration.contains ("<!DOCTYPE");
    }
}

std::unique_ptr<juce::XmlElement> parseParameterTreeXml (const juce::String& text)
{
    if (hasInstructionOrDocumentType (text))
        return {};

    auto xml = juce::parseXML (text);

    if (xml != nullptr && hasRepeatedAttribute (*xml))
        return {};

    return xml;
}
