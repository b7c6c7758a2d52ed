#include "processor/ParameterTreeReader.h"

#include "processor/TextValues.h"
#include "processor/UntrustedXml.h"

#include <map>

namespace
{
// The names JUCE's parameter-state object gives a parameter's row and its
// attributes.
constexpr const char* rowType = "PARAM";
constexpr const char* idAttribute = "id";
constexpr const char* valueAttribute = "value";

// The plain value the parameter takes for a number, as setting it would leave it.
float limitedTo (const juce::RangedAudioParameter& parameter, double number)
{
    const auto& range = parameter.getNormalisableRange();
    const auto inRange = (float) juce::jlimit ((double) range.start, (double) range.end, number);
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (inRange));
}

// The first row of each known parameter's ID among the root's children. A
// row's type is matched as written, as XML and value trees match names:
// JUCE's own lookup of children by tag name ignores case.
std::map<juce::String, const juce::XmlElement*> rowsByParameterId (const juce::XmlElement& text, juce::AudioProcessorValueTreeState& state)
{
    std::map<juce::String, const juce::XmlElement*> rows;

    for (const auto* row : text.getChildIterator())
        if (const auto id = row->getStringAttribute (idAttribute); row->getTagName() == rowType && state.getParameter (id) != nullptr)
            rows.emplace (id, row);

    return rows;
}
}

juce::ValueTree readParameterTree (const juce::XmlElement& text, juce::AudioProcessorValueTreeState& state)
{
    const auto rows = rowsByParameterId (text, state);
    auto tree = state.copyState();

    for (auto row : tree)
    {
        const auto id = row.getProperty (idAttribute).toString();
        const auto* parameter = state.getParameter (id);
        const auto found = rows.find (id);
        const auto number = found != rows.end() ? readNumber (found->second->getStringAttribute (valueAttribute)) : std::nullopt;

        // A fresh parameter-state object's own value for a default, unsnapped.
        const auto value = number.has_value() ? limitedTo (*parameter, *number)
                                              : parameter->getNormalisableRange().convertFrom0to1 (parameter->getDefaultValue());
        row.setProperty (valueAttribute, value, nullptr);
    }

    return tree;
}

void loadParameterTreeFile (const juce::File& file, juce::AudioProcessorValueTreeState& state)
{
    if (const auto xml = readUntrustedXmlFile (file))
        state.replaceState (readParameterTree (*xml, state));
}
