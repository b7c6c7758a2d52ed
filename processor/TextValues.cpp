#include "processor/TextValues.h"

#include <cmath>

namespace
{
// The most digits of an exponent, leading zeros aside, that JUCE's number
// reader takes without overflowing the int it gathers them in.
constexpr int maxExponentDigits = 9;

// What the reading of a number needs of its text.
struct NumberText
{
    bool hasNonZeroDigit = false;
    bool hasNegativeExponent = false;
    int exponentDigits = 0; // leading zeros aside
};

class NumberScanner
{
public:
    explicit NumberScanner (juce::String::CharPointerType text) : c (text) {}

    std::optional<NumberText> scan()
    {
        NumberText number;
        skipSign();

        const bool integerDigits = skipDigits (number);
        bool fractionDigits = false;

        if (*c == '.')
        {
            ++c;
            fractionDigits = skipDigits (number);
        }

        if (! integerDigits && ! fractionDigits)
            return {};

        if (*c == 'e' || *c == 'E')
        {
            ++c;
            number.hasNegativeExponent = *c == '-';
            skipSign();
            const auto digits = c;

            for (; isDigit (*c); ++c)
                if (number.exponentDigits > 0 || *c != '0')
                    ++number.exponentDigits;

            if (c == digits)
                return {};
        }

        return c.isEmpty() ? std::optional<NumberText> (number) : std::nullopt;
    }

private:
    static bool isDigit (juce::juce_wchar character) { return character >= '0' && character <= '9'; }

    void skipSign()
    {
        if (*c == '-' || *c == '+')
            ++c;
    }

    // Past a run of digits, noting a digit other than 0; false when there is none.
    bool skipDigits (NumberText& number)
    {
        const auto start = c;

        for (; isDigit (*c); ++c)
            number.hasNonZeroDigit = number.hasNonZeroDigit || *c != '0';

        return c != start;
    }

    juce::String::CharPointerType c;
};
}

std::optional<double> readNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto number = NumberScanner (trimmed.getCharPointer()).scan();

    if (! number.has_value())
        return {};

    // An exponent of ten digits or more puts the number far outside a
    // double's range, whatever digits come before it (fewer than a million in
    // any text the plug-in reads): zero, or too large.
    if (number->exponentDigits > maxExponentDigits)
        return number->hasNegativeExponent || ! number->hasNonZeroDigit ? std::optional<double> (0.0) : std::nullopt;

    const auto value = trimmed.getDoubleValue();
    return std::isfinite (value) ? std::optional<double> (value) : std::nullopt;
}

bool readSwitch (const juce::String& text)
{
    const auto trimmed = text.trim();
    return readNumber (trimmed).value_or (0.0) != 0.0 || trimmed.equalsIgnoreCase ("true") || trimmed.equalsIgnoreCase ("yes");
}
