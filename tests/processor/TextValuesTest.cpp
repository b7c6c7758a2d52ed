#include "processor/TextValues.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace
{
// A double's bits: 0 and -0 differ, and every rounding shows.
std::optional<juce::uint64> bitsOf (std::optional<double> number)
{
    if (! number.has_value())
        return {};

    juce::uint64 bits = 0;
    std::memcpy (&bits, &*number, sizeof bits);
    return bits;
}

juce::String utf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

// A text as a failure names it: long runs of digits are cut.
std::string shown (const std::string& text)
{
    constexpr size_t mostShown = 60;
    return '"' + text.substr (0, mostShown) + (text.size() > mostShown ? "...\" (" + std::to_string (text.size()) + " bytes)" : "\"");
}

std::string repeated (size_t count, char c)
{
    return std::string (count, c);
}

constexpr auto largest = std::numeric_limits<double>::max();
constexpr auto smallest = std::numeric_limits<double>::denorm_min();
constexpr auto intMax = std::numeric_limits<int>::max();
constexpr auto intMin = std::numeric_limits<int>::min();
constexpr size_t mebibyte = 1 << 20;

// 1 + 2^-53, exactly halfway between 1 and the next double: it rounds to 1,
// the even one of the two, and anything above it to the next double.
const std::string halfwayAboveOne = "1.00000000000000011102230246251565404236316680908203125";
const std::string justBelowHalfwayAboveOne = "1.00000000000000011102230246251565404236316680908203124";
const auto nextAboveOne = std::nextafter (1.0, 2.0);
const size_t halfwayDigits = halfwayAboveOne.size() - 1;

// A text with a character other than XML's white space after the number.
std::string oneThen (const char* character)
{
    return std::string ("1") + character;
}
}

// A value from outside is taken only when it is a number, and then as the
// double nearest to it, on every platform.
TEST (TextValuesTest, ReadsNumbersAndNothingElse)
{
    const struct
    {
        std::string text;
        std::optional<double> number;
    } cases[] = {
        { "1", 1.0 },
        { "-6.5", -6.5 },
        { "+2", 2.0 },
        { ".5", 0.5 },
        { "1.", 1.0 },
        { "1e3", 1000.0 },
        { "1.5E-2", 0.015 },
        { " 3\t", 3.0 },
        { "1e308", 1e308 },
        { "", std::nullopt },
        { " ", std::nullopt },
        { "nan", std::nullopt },
        { "inf", std::nullopt },
        { "-inf", std::nullopt },
        { "1e999", std::nullopt },
        { "1e-999", 0.0 },
        // Exponents past the range of an int, where JUCE's reader overflows.
        { "1e2147483649", std::nullopt },
        { "-0.5e99999999999", std::nullopt },
        { "1e-2147483649", 0.0 },
        { "0.000e2147483649", 0.0 },
        { "1e+0000000000003", 1000.0 },
        { "0x10", std::nullopt },
        { "1,5", std::nullopt },
        { "-6.5 dB", std::nullopt },
        { "1 2", std::nullopt },
        { "-", std::nullopt },
        { ".", std::nullopt },
        { "e5", std::nullopt },
        { "1e", std::nullopt },
        { "1e+", std::nullopt },
        { "--1", std::nullopt },
        { "six", std::nullopt },

        // The grammar, and nothing past it.
        { "+.5", 0.5 },
        { "-.5e-3", -0.0005 },
        { "1.e2", 100.0 },
        { "007", 7.0 },
        { "1e1.5", std::nullopt },
        { "1.5.2", std::nullopt },
        { "+-1", std::nullopt },
        { "1e--1", std::nullopt },
        { "1e+-1", std::nullopt },
        { "1_000", std::nullopt },
        { "0x1p3", std::nullopt },
        { "1d3", std::nullopt },
        { "1f", std::nullopt },
        { "NaN", std::nullopt },
        { "Infinity", std::nullopt },
        { "-infinity", std::nullopt },
        { "\xd9\xa1", std::nullopt },     // an Arabic-Indic digit one
        { "\xef\xbc\x91", std::nullopt }, // a full-width digit one

        // White space is XML's: space, tab, carriage return and line feed,
        // not what the platform or the locale counts as white space.
        { " \t\r\n-2.5\n\r\t ", -2.5 },
        { oneThen ("\xc2\xa0"), std::nullopt }, // no-break space
        { "\xc2\xa0"
          "1",
          std::nullopt },
        { oneThen ("\xe1\x9a\x80"), std::nullopt }, // Ogham space mark
        { oneThen ("\xe2\x80\x89"), std::nullopt }, // thin space
        { oneThen ("\xe2\x80\xa8"), std::nullopt }, // line separator
        { oneThen ("\xe3\x80\x80"), std::nullopt }, // ideographic space
        { oneThen ("\v"), std::nullopt },
        { "\f1", std::nullopt },

        // The value decides what fits a double, not the digits written.
        { "0e310", 0.0 },
        { "0e400", 0.0 },
        { "0.001e310", 1e307 },
        { "1" + repeated (308, '0'), 1e308 },
        { "1" + repeated (309, '0'), std::nullopt },
        { "1" + repeated (1017, '0'), std::nullopt },
        { "1" + repeated (1018, '0'), std::nullopt },
        { "1.797693134862315e308", 1.797693134862315e308 },
        { "1.7976931348623157e308", largest },
        { "1.7976931348623158e308", largest },
        { "1.7976931348623159e308", std::nullopt },
        { "-1.7976931348623159e308", std::nullopt },
        { "2.2250738585072014e-308", std::numeric_limits<double>::min() },
        { "4.9406564584124654e-324", smallest },
        { "2.4703282292062328e-324", smallest },
        { "2.4703282292062327e-324", 0.0 },

        // A zero keeps its sign, and so does a value too small for a double.
        { "0", 0.0 },
        { "-0", -0.0 },
        { "-0.000e2147483649", -0.0 },
        { "-1e-999", -0.0 },
        { "-2.4703282292062327e-324", -0.0 },
        { "-" + repeated (mebibyte, '0'), -0.0 },

        // Every digit counts, leading zeros too, up to a mebibyte of them.
        { "0.0000000000000000076202e18", 7.6202 },
        { "1.5080446600914", 1.5080446600914 },
        { "0." + repeated (mebibyte, '0') + "15e1048577", 1.5 },
        { "1" + repeated (mebibyte, '0') + "e-1048576", 1.0 },
        { "1" + repeated (mebibyte, '0') + "e-99999999999", 0.0 },
        { repeated (mebibyte, '9'), std::nullopt },
        { "0." + repeated (mebibyte, '9'), 1.0 },
        { repeated (mebibyte, '0') + "1e300", 1e300 },
        { repeated (mebibyte, '0') + "1e-400", 0.0 },

        // Halfway between two doubles, the even one; past halfway, even by a
        // last digit far down, the next one.
        { halfwayAboveOne, 1.0 },
        { halfwayAboveOne + repeated (2000, '0'), 1.0 },
        { halfwayAboveOne + repeated (800 - halfwayDigits - 1, '0') + "1", nextAboveOne },
        { halfwayAboveOne + repeated (800 - halfwayDigits, '0') + "1", nextAboveOne },
        { halfwayAboveOne + repeated (mebibyte, '0') + "1", nextAboveOne },
        { justBelowHalfwayAboveOne + repeated (mebibyte, '9'), 1.0 },
        { "0." + repeated (5000, '0') + halfwayAboveOne.substr (0, 1) + halfwayAboveOne.substr (2) + repeated (900, '0') + "1e5001", nextAboveOne },
    };

    for (const auto& c : cases)
        EXPECT_EQ (bitsOf (readNumber (utf8 (c.text))), bitsOf (c.number)) << shown (c.text);
}

// A double written in 17 digits or in the fewest that tell it from every
// other double reads back as that double. Next to the midpoint between two
// floats, a double one step off gives the float on the other side.
TEST (TextValuesTest, ReadsADoubleBackFromItsDigits)
{
    std::mt19937 random (20240611);
    std::uniform_int_distribution<juce::uint32> floatBits (0, 0x7f7ffffe);
    std::uniform_int_distribution<juce::uint64> doubleBits (0, 0x7fefffffffffffff);

    const auto readsBack = [] (double number)
    {
        for (const auto digits : { std::optional<int> (16), std::optional<int>() })
        {
            char text[32];
            const auto end = digits.has_value() ? std::to_chars (text, text + sizeof text, number, std::chars_format::scientific, *digits).ptr
                                                : std::to_chars (text, text + sizeof text, number).ptr;
            const std::string written (text, end);
            EXPECT_EQ (bitsOf (readNumber (utf8 (written))), bitsOf (number)) << shown (written);
        }
    };

    for (int i = 0; i < 20000; ++i)
    {
        const auto bits = floatBits (random);
        float below = 0.0f;
        std::memcpy (&below, &bits, sizeof below);
        const auto midpoint = ((double) below + (double) std::nextafter (below, std::numeric_limits<float>::infinity())) / 2.0;

        for (const auto number : { std::nextafter (midpoint, 0.0), midpoint, std::nextafter (midpoint, largest) })
            readsBack (number);

        const auto anyBits = doubleBits (random);
        double any = 0.0;
        std::memcpy (&any, &anyBits, sizeof any);
        readsBack (any);
        readsBack (-any);
    }
}

// Values as JUCE's writer writes a state's parameters and window scale on
// Linux read to the same doubles on every platform, so that a session moved
// between platforms keeps its values. Each line of the file is a text and
// the bits of the double it stands for.
TEST (TextValuesTest, ReadsValuesAsJuceWritesThemToTheSameDoubles)
{
    juce::StringArray lines;
    juce::File (NORV_JUCE_WRITTEN_NUMBERS).readLines (lines);
    lines.removeEmptyStrings();
    ASSERT_GT (lines.size(), 1000);

    for (const auto& line : lines)
    {
        const auto text = line.upToFirstOccurrenceOf (" ", false, false);
        const auto bits = (juce::uint64) line.fromFirstOccurrenceOf (" ", false, false).getHexValue64();
        EXPECT_EQ (bitsOf (readNumber (text)), std::optional<juce::uint64> (bits)) << text;
    }
}

TEST (TextValuesTest, ReadsASwitchAsJuceDoesWithoutItsIntegerReader)
{
    const struct
    {
        const char* text;
        bool isOn;
    } cases[] = {
        { "1", true },
        { "0", false },
        { "", false },
        { " 1 ", true },
        { "-1", true },
        { "2.5", true },
        { "0.0", false },
        { "true", true },
        { "TRUE", true },
        { "Yes", true },
        { "false", false },
        { "no", false },
        { "on", false },
        { "-2147483648", true },
        { "4294967296", true },
        { "1e2147483649", false },
        { "1e-2147483649", false },
        // White space is XML's, and letter case is ASCII's, on every platform.
        { "\t\r\n 1 \n", true },
        { "\nyes\t", true },
        { "1\xc2\xa0", false },
        { "true\xe3\x80\x80", false },
        { "\vtrue", false },
        { "ye\xc5\xbf", false }, // a long s, which some platforms make an S
        { "tru\xc3\xa9", false },
        { "0e400", false },
        { "0.001e310", true },
        { "1e-999", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readSwitch (juce::String::fromUTF8 (c.text)), c.isOn) << shown (c.text);
}

// A layout file's whole numbers are read as C's atoi reads them, without its
// overflow, and with XML's white space before them.
TEST (TextValuesTest, ReadsALeadingIntegerAsAtoiDoesWithinTheLimitsOfInt)
{
    const struct
    {
        std::string text;
        int number;
    } cases[] = {
        { "353", 353 },
        { "", 0 },
        { "left", 0 },
        { "12px", 12 },
        { "3.7", 3 },
        { "-5e2", -5 },
        { "+4", 4 },
        { "+-5", 0 },
        { "-", 0 },
        { " \t\r\n-7 ", -7 },
        { "\v5", 0 },
        { "\xc2\xa0"
          "5",
          0 },
        { "\xef\xbc\x95", 0 }, // a full-width digit five
        { "2147483647", intMax },
        { "2147483648", intMax },
        { "-2147483648", intMin },
        { "-2147483649", intMin },
        { "99999999999999999999", intMax },
        { "-99999999999999999999", intMin },
        { repeated (mebibyte, '0') + "7", 7 },
        { repeated (mebibyte, '9'), intMax },
        { "-" + repeated (mebibyte, '9'), intMin },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readLeadingInteger (utf8 (c.text)), c.number) << shown (c.text);
}
