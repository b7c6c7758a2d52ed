#include "processor/ParameterTreeReader.h"

#include <cmath>
#include <map>

namespace
{
// The names JUCE's parameter-state object gives a parameter's row and its
// attributes.
constexpr const char* rowType = "PARAM";
constexpr const char* idAttribute = "id";
constexpr const char* valueAttribute = "value";

bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

// The most digits of an exponent, leading zeros aside, that JUCE's number
// reader takes without overflowing.
constexpr int maxExponentDigits = 9;

// Past a run of digits; false when there is none.
bool skipDigits (juce::String::CharPointerType& c)
{
    const auto start = c;

    while (isDigit (*c))
        ++c;

    return c != start;
}

bool isNumberSyntax (juce::String::CharPointerType c)
{
    if (*c == '-' || *c == '+')
        ++c;

    const bool integerDigits = skipDigits (c);
    bool fractionDigits = false;

    if (*c == '.')
        fractionDigits = skipDigits (++c);

    if (! integerDigits && ! fractionDigits)
        return false;

    if (*c == 'e' || *c == 'E')
    {
        if (*++c == '-' || *c == '+')
            ++c;

        if (! skipDigits (c))
            return false;
    }

    return c.isEmpty();
}

// The plain value the parameter takes for a number, as setting it would leave it.
float limitedTo (const juce::RangedAudioParameter& parameter, double number)
{
    const auto& range = parameter.getNormalisableRange();
    const auto inRange = (float) juce::jlimit ((double) range.start, (double) range.end, number);
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (inRange));
}

// The first row of each known parameter's ID among the root's children.
std::map<juce::String, const juce::XmlElement*> rowsByParameterId (const juce::XmlElement& text, juce::AudioProcessorValueTreeState& state)
{
    std::map<juce::String, const juce::XmlElement*> rows;

    for (const auto* row : text.getChildWithTagNameIterator (rowType))
        if (const auto id = row->getStringAttribute (idAttribute); state.getParameter (id) != nullptr)
            rows.emplace (id, row);

    return rows;
}
}

std::optional<double> readNumber (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (! isNumberSyntax (trimmed.getCharPointer()))
        return {};

    // JUCE's reader gathers an exponent's digits in an int, which an exponent
    // of ten digits or more overflows. Such a number lies far outside a
    // double's range whatever digits come before its exponent (a text from
    // outside holds fewer than a million): zero, or too large.
    const auto exponent = trimmed.fromFirstOccurrenceOf ("e", false, true);

    if (exponent.trimCharactersAtStart ("+-0").length() > maxExponentDigits)
    {
        const auto isZero = exponent.startsWithChar ('-') || ! trimmed.upToFirstOccurrenceOf ("e", false, true).containsAnyOf ("123456789");
        return isZero ? std::optional<double> (0.0) : std::nullopt;
    }

    const auto number = trimmed.getDoubleValue();
    return std::isfinite (number) ? std::optional<double> (number) : std::nullopt;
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
