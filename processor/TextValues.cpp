#include "processor/TextValues.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace
{
// How a double rounds depends on at most 768 significant digits of a decimal
// number, the most that a point halfway between two doubles has. Past the
// digits kept, only whether any digit is other than 0 matters, and a 1 after
// the kept digits stands for that.
constexpr int significantDigitsKept = 800;

// A number 0.d... x 10^k with k above 309 is 10^309 or more, larger than any
// double; with k below -323 it is less than 10^-324, below half the smallest
// double, and rounds to zero.
constexpr juce::int64 mostPowerOfTenOfADouble = 309;
constexpr juce::int64 leastPowerOfTenOfADouble = -323;

// An exponent is gathered up to this limit, which keeps the sum with a
// decimal point's place in any text in range and is already far past the
// powers of ten of a double.
constexpr juce::int64 exponentLimit = 1'000'000'000'000;

bool isXmlSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

// The text's UTF-8 bytes from its first that is not XML's white space.
std::string_view bytesAfterSpace (const juce::String& text)
{
    std::string_view bytes (text.toRawUTF8());

    while (! bytes.empty() && isXmlSpace (bytes.front()))
        bytes.remove_prefix (1);

    return bytes;
}

// The text's UTF-8 bytes without XML's white space at either end.
std::string_view trimmedBytes (const juce::String& text)
{
    auto bytes = bytesAfterSpace (text);

    while (! bytes.empty() && isXmlSpace (bytes.back()))
        bytes.remove_suffix (1);

    return bytes;
}

// A number's text made short for std::from_chars, in one pass however long
// the text is: its sign, then its significant digits after "0." (the first
// significantDigitsKept of them, and a 1 if any digit after those is not 0),
// then the power of ten k that this fraction is multiplied by, gathered
// without overflow. "-0012.50e3" becomes "-0.1250e5".
class ShortNumberText
{
public:
    // Reads the whole of the bytes as a number, or sets isNumber false.
    explicit ShortNumberText (std::string_view bytes) : c (bytes.data()), end (bytes.data() + bytes.size())
    {
        negative = c != end && *c == '-';
        skipSign();

        const auto integerDigits = readDigits();
        auto digits = integerDigits;

        if (c != end && *c == '.')
        {
            ++c;
            digits += readDigits();
        }

        powerOfTen = (juce::int64) integerDigits - (juce::int64) leadingZeros;

        if (digits == 0)
            return;

        if (c != end && (*c == 'e' || *c == 'E'))
        {
            ++c;
            const bool negativeExponent = c != end && *c == '-';
            skipSign();

            if (c == end || ! isDigit (*c))
                return;

            juce::int64 exponent = 0;

            for (; c != end && isDigit (*c); ++c)
                exponent = std::min (exponent * 10 + (*c - '0'), exponentLimit);

            powerOfTen += negativeExponent ? -exponent : exponent;
        }

        isNumber = c == end;
    }

    std::optional<double> value() const
    {
        if (! isNumber)
            return {};

        if (significantDigits == 0 || powerOfTen < leastPowerOfTenOfADouble)
            return zero();

        if (powerOfTen > mostPowerOfTenOfADouble)
            return {};

        std::array<char, significantDigitsKept + 16> text {};
        auto* out = text.data();

        if (negative)
            *out++ = '-';

        *out++ = '0';
        *out++ = '.';
        out = std::copy (kept.begin(), kept.begin() + std::min (significantDigits, (size_t) significantDigitsKept), out);

        if (anyDigitDropped)
            *out++ = '1';

        *out++ = 'e';
        out = std::to_chars (out, text.data() + text.size(), powerOfTen).ptr;

        double number = 0.0;
        const auto result = std::from_chars (text.data(), out, number);

        if (result.ec == std::errc::result_out_of_range)
            return powerOfTen > 0 ? std::nullopt : std::optional<double> (zero());

        return result.ec == std::errc() && result.ptr == out && std::isfinite (number) ? std::optional<double> (number) : std::nullopt;
    }

private:
    void skipSign()
    {
        if (c != end && (*c == '-' || *c == '+'))
            ++c;
    }

    // Past a run of digits, keeping the significant ones; how many there were.
    size_t readDigits()
    {
        const auto* start = c;

        for (; c != end && isDigit (*c); ++c)
        {
            if (significantDigits == 0 && *c == '0')
                ++leadingZeros;
            else if (significantDigits < (size_t) significantDigitsKept)
                kept[significantDigits++] = *c;
            else
            {
                ++significantDigits;
                anyDigitDropped = anyDigitDropped || *c != '0';
            }
        }

        return (size_t) (c - start);
    }

    double zero() const { return negative ? -0.0 : 0.0; }

    const char* c;
    const char* end;
    bool isNumber = false;
    bool negative = false;
    size_t leadingZeros = 0;
    size_t significantDigits = 0;
    std::array<char, significantDigitsKept> kept {};
    bool anyDigitDropped = false;
    juce::int64 powerOfTen = 0;
};

bool equalsIgnoringAsciiCase (std::string_view bytes, std::string_view lowerCaseWord)
{
    return std::equal (bytes.begin(), bytes.end(), lowerCaseWord.begin(), lowerCaseWord.end(), [] (char c, char lower)
                       { return (c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c) == lower; });
}
}

std::optional<double> readNumber (const juce::String& text)
{
    return ShortNumberText (trimmedBytes (text)).value();
}

bool readSwitch (const juce::String& text)
{
    const auto bytes = trimmedBytes (text);
    return ShortNumberText (bytes).value().value_or (0.0) != 0.0 || equalsIgnoringAsciiCase (bytes, "true")
           || equalsIgnoringAsciiCase (bytes, "yes");
}

int readLeadingInteger (const juce::String& text)
{
    auto bytes = bytesAfterSpace (text);
    const bool negative = ! bytes.empty() && bytes.front() == '-';

    if (! bytes.empty() && (bytes.front() == '-' || bytes.front() == '+'))
        bytes.remove_prefix (1);

    // A run of digits too long for the magnitude stands for a magnitude past
    // int's limits, which is all that counts of it.
    constexpr auto pastInt = (juce::int64) std::numeric_limits<int>::max() + 1;
    juce::int64 magnitude = 0;

    if (! bytes.empty() && isDigit (bytes.front())
        && std::from_chars (bytes.data(), bytes.data() + bytes.size(), magnitude).ec == std::errc::result_out_of_range)
        magnitude = pastInt;

    magnitude = std::min (magnitude, pastInt);
    return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), negative ? -magnitude : magnitude);
}
