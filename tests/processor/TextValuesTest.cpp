#include "processor/TextValues.h"

#include <gtest/gtest.h>

#include <limits>

// A value from outside is taken only when it is a number.
TEST (TextValuesTest, ReadsNumbersAndNothingElse)
{
    const struct
    {
        const char* text;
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
    };

    for (const auto& c : cases)
        EXPECT_EQ (readNumber (c.text), c.number) << '"' << c.text << '"';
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
    };

    for (const auto& c : cases)
        EXPECT_EQ (readSwitch (c.text), c.isOn) << '"' << c.text << '"';
}
