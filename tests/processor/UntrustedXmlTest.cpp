#include "processor/UntrustedXml.h"
#include "tests/support/HostileFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::unique_ptr<juce::XmlElement> parse (const std::string& bytes)
{
    return parseUntrustedXml (bytes.data(), (int) bytes.size());
}

// Every file of the hostile-file table, read on a small stack: the reading
// ends, and gives XML for the rows marked as read alone.
TEST (UntrustedXmlTest, EveryHostileFileIsReadOnASmallStackOrRefused)
{
    for (const auto& c : userFileCases)
    {
        if (c.content == nullptr)
            continue;

        SCOPED_TRACE (c.what);
        const auto bytes = c.content();
        bool isRead = false;
        const auto memory = readOnSmallStack (c, [&]
                                              { isRead = parseUntrustedXml (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()) != nullptr; });
        ASSERT_TRUE (memory.has_value());
        EXPECT_LT (*memory, readingMemoryLimitMegabytes);
        EXPECT_EQ (isRead, c.isRead);
    }
}

TEST (UntrustedXmlTest, TakesStrictUtf8Only)
{
    const struct
    {
        const char* what;
        std::string text;
        bool isRead;
    } cases[] = {
        { "two, three and four bytes", "<a b=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\x9a\"/>", true },
        { "the last code point", "<a b=\"\xf4\x8f\xbf\xbf\"/>", true },
        { "a surrogate", "<a b=\"\xed\xa0\x80\"/>", false },
        { "an overlong form", "<a b=\"\xc1\xad\"/>", false },
        { "a three-byte overlong form", "<a b=\"\xe0\x80\x80\"/>", false },
        { "past the last code point", "<a b=\"\xf4\x90\x80\x80\"/>", false },
        { "a lone continuation byte", "<a b=\"\x80\"/>", false },
        { "a sequence cut short", "<a/>\xe2\x82", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parse (c.text) != nullptr, c.isRead) << c.what;
}

std::string utf16 (const juce::String& text, bool bigEndian, bool withMark = true)
{
    const auto bytes = hostilexml::utf16 (text, bigEndian, withMark);
    return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
}

// Text as Windows editors save it: UTF-8 after a byte-order mark, UTF-16 of
// either byte order after its mark.
TEST (UntrustedXmlTest, TakesTheTextOfAByteOrderMark)
{
    const auto text = juce::String::fromUTF8 ("<?xml version=\"1.0\"?><a b=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\x9a\"/>");
    const auto value = juce::String::fromUTF8 ("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\x9a");
    const std::string utf8Mark = "\xef\xbb\xbf";

    // A CJK character is two bytes in UTF-16 and three in UTF-8.
    const auto wide = [] (int characters)
    { return "<a>" + juce::String::repeatedString (juce::String::charToString (0x4e2d), characters) + "</a>"; };
    const auto fittingWide = (maxUntrustedXmlBytes - 7) / 3;
    const std::string highSurrogate ("\x00\xd8", 2), lowSurrogate ("\xdc\x00", 2);

    const struct
    {
        const char* what;
        std::string bytes;
        bool isRead;
    } cases[] = {
        { "UTF-8 after its mark", utf8Mark + text.toStdString(), true },
        { "UTF-16, little-endian", utf16 (text, false), true },
        { "UTF-16, big-endian", utf16 (text, true), true },
        { "UTF-16 up to its first zero unit", utf16 (text + juce::String::charToString (0) + "<", false), true },
        { "UTF-16 whose UTF-8 is as long as taken", utf16 (wide (fittingWide), false), true },
        { "UTF-16 whose UTF-8 is longer", utf16 (wide (fittingWide + 1), false), false },

        { "UTF-16 without its mark", utf16 (text, false, false), false },
        { "two marks", utf8Mark + utf8Mark + text.toStdString(), false },
        { "UTF-16 cut in a unit", utf16 (text, false).substr (0, 21), false },
        { "UTF-16 with a high surrogate alone", utf16 (text, false).insert (10, highSurrogate), false },
        { "UTF-16 with a low surrogate alone", utf16 (text, true).insert (10, lowSurrogate), false },
        { "UTF-16 ending with a high surrogate", utf16 (text, false) + highSurrogate, false },
        // Taken as a pair, these two would make a valid character of their own.
        { "UTF-16 with a high surrogate before a character past the surrogates",
          utf16 ("<a c=\"" + juce::String::charToString (0xff21) + "\"/>", false).insert (14, highSurrogate), false },
    };

    for (const auto& c : cases)
    {
        const auto xml = parse (c.bytes);
        EXPECT_EQ (xml != nullptr, c.isRead) << c.what;

        if (xml != nullptr && xml->hasAttribute ("b"))
        {
            EXPECT_EQ (xml->getStringAttribute ("b"), value) << c.what;
        }
    }
}

TEST (UntrustedXmlTest, TakesTheDeclarationAloneBeforeTheElement)
{
    EXPECT_NE (parse ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>"), nullptr);
    EXPECT_EQ (parse ("<?pi x?><a/>"), nullptr);
    EXPECT_EQ (parse ("<?xml version=\"1.0\"?><?pi x?><a/>"), nullptr);
    EXPECT_EQ (parse ("<!DOCTYPE a><a/>"), nullptr);
}

// The text ends at the first zero byte; the length counts from the start, and
// a text longer than the limit is refused, whatever it holds.
TEST (UntrustedXmlTest, ReadsUpToTheFirstZeroByteWithinTheSizeLimit)
{
    const std::string element = "<a b=\"1\"/>";
    EXPECT_NE (parse (element + std::string (1, '\0') + "junk"), nullptr);

    const auto padded = [&element] (int size)
    { return element + std::string ((size_t) size - element.size(), ' '); };
    EXPECT_NE (parse (padded (maxUntrustedXmlBytes)), nullptr);
    EXPECT_EQ (parse (padded (maxUntrustedXmlBytes + 1)), nullptr);
    EXPECT_EQ (parseUntrustedXml (element.data(), -1), nullptr);
}
}
