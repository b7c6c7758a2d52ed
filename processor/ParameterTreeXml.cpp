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
}

std::unique_ptr<juce::XmlElement> parseParameterTreeXml (const juce::String& text)
{
    if (text.contains ("<!DOCTYPE"))
        return {};

    auto xml = juce::parseXML (text);

    if (xml != nullptr && hasRepeatedAttribute (*xml))
        return {};

    return xml;
}
