/*
 * Works out, apart from the plug-in's reader, which normalised values a parameter tree must leave
 * in a processor. number applies a strict grammar first and then std::from_chars, sorting
 * out-of-range results into underflow and overflow. parameterValues finds each parameter's row,
 * reads it with number and clamps it to the range. holds compares those values with what the
 * processor holds now, and currentValues takes the same snapshot in getParameters order.
 */
#include "tests/fuzz/ExpectedParameters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace expected
{
namespace
{
    // Only these four count as XML white space; any other control character leaves the text no
    // number.
    bool isXmlSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    bool isDigit (char c) { return c >= '0' && c <= '9'; }

    std::string_view trimmed (std::string_view text)
    {
        while (! text.empty() && isXmlSpace (text.front()))
            text.remove_prefix (1);

        while (! text.empty() && isXmlSpace (text.back()))
            text.remove_suffix (1);

        return text;
    }

    // The decimal exponent of the first digit other than 0 of a number
    // outside a double's range, which tells too small from too large: the
    // digits before the exponent give the first, the exponent (its value
    // held within a billion) moves it.
    long long leadingDigitExponent (std::string_view digits, std::string_view exponent)
    {
        // With no point, point is the digit count. For "0.00012": point 1, first 5, position -4;
        // for "123.4": position 2.
        const auto point = std::min (digits.find ('.'), digits.size());
        const auto first = digits.find_first_of ("123456789");
        auto position = first < point ? (long long) (point - first) - 1 : -(long long) (first - point);

        long long written = 0;
        const bool negative = ! exponent.empty() && exponent.front() == '-';

        for (auto c : exponent)
            if (isDigit (c))
                written = std::min (written * 10 + (c - '0'), 1'000'000'000LL);

        return position + (negative ? -written : written);
    }
}

std::optional<double> number (std::string_view text)
{
    text = trimmed (text);

    // The sign is stripped because from_chars takes no '+' and the digit check allows no sign; '-'
    // is put back at the end.
    const bool negative = ! text.empty() && text.front() == '-';

    if (! text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix (1);

    // The digits, with at most one point and at least one digit, then the
    // exponent: 'e' or 'E', a sign and at least one digit.
    const auto exponentStart = std::min (text.find_first_of ("eE"), text.size());
    const auto digits = text.substr (0, exponentStart);
    auto exponent = text.substr (exponentStart);

    const auto points = std::count (digits.begin(), digits.end(), '.');
    const auto digitCount = std::count_if (digits.begin(), digits.end(), isDigit);

    // The count rule admits only digits and points: "1.2.3", "." and "1x" all fail.
    if (points > 1 || digitCount == 0 || digitCount + points != (long) digits.size())
        return {};

    if (! exponent.empty())
    {
        exponent.remove_prefix (1);
        const bool hasSign = ! exponent.empty() && (exponent.front() == '-' || exponent.front() == '+');
        const auto exponentDigits = exponent.substr (hasSign ? 1 : 0);

        // Rejects "1e" and "1e+".
        if (exponentDigits.empty() || ! std::all_of (exponentDigits.begin(), exponentDigits.end(), isDigit))
            return {};
    }

    // from_chars takes no '+' before the number or a digit-less exponent;
    // the grammar above has made sure of the rest.
    double value = 0.0;
    const auto result = std::from_chars (text.data(), text.data() + text.size(), value, std::chars_format::general);

    // "1e400" gives exponent 400, so none; "1e-400" gives -400, read as an underflow to 0.0.
    if (result.ec == std::errc::result_out_of_range)
    {
        if (leadingDigitExponent (digits, exponent) >= 0)
            return {};

        value = 0.0;
    }
    else if (result.ec != std::errc() || result.ptr != text.data() + text.size() || ! std::isfinite (value))
    {
        return {};
    }

    // "-1e-400" gives -0.0, which compares equal to 0.
    return negative ? -value : value;
}

bool switchOn (std::string_view text)
{
    const auto isWord = [word = trimmed (text)] (std::string_view expected)
    {
        return word.size() == expected.size()
               && std::equal (word.begin(), word.end(), expected.begin(), [] (char a, char b)
                              { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
    };

    // A number wins first, so "0" is off. Otherwise only uppercase ASCII in the trimmed word is
    // lowered before it is compared with the lowercase word.
    return number (text).value_or (0.0) != 0.0 || isWord ("true") || isWord ("yes");
}

std::vector<float> parameterValues (const juce::XmlElement& tree, const juce::AudioProcessor& processor)
{
    std::vector<float> values;

    for (const auto* parameter : processor.getParameters())
    {
        // A parameter that is not a RangedAudioParameter makes this reference cast throw
        // std::bad_cast.
        const auto& ranged = dynamic_cast<const juce::RangedAudioParameter&> (*parameter);
        std::optional<double> read;

        for (const auto* row : tree.getChildIterator())
        {
            if (row->getTagName() == "PARAM" && row->getStringAttribute ("id") == ranged.paramID)
            {
                read = number (row->getStringAttribute ("value").toStdString());
                // The first matching row ends the search even when its value is no number, so the
                // default is used and no later row is read.
                break;
            }
        }

        const auto& range = ranged.getNormalisableRange();
        // The value is clamped in double before conversion, so for a range of 0..10, a value of 25
        // becomes 10, the range's end.
        values.push_back (read.has_value() ? ranged.convertTo0to1 ((float) std::clamp (*read, (double) range.start, (double) range.end))
                                           : ranged.getDefaultValue());
    }

    return values;
}

bool holds (const juce::AudioProcessor& processor, const std::vector<float>& values)
{
    // The tolerance is about 9.5e-7, an absolute bound on values in 0..1.
    constexpr float tolerance = 8 * std::numeric_limits<float>::epsilon();
    const auto& parameters = processor.getParameters();

    if ((size_t) parameters.size() != values.size())
        return false;

    for (size_t i = 0; i < values.size(); ++i)
        if (std::abs (parameters[(int) i]->getValue() - values[i]) > tolerance)
            return false;

    return true;
}

std::vector<float> currentValues (const juce::AudioProcessor& processor)
{
    std::vector<float> values;

    for (const auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    return values;
}
}
