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
        ASSERT_TRUE (readsOnSmallStack (c, [&]
                                        { isRead = parseUntrustedXml (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()) != nullptr; }));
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
        { "past the last code point", "<a b=\"\xf4\x90\x80\x80\"/>", false },
        { "a lone continuation byte", "<a b=\"\x80\"/>", false },
        { "a sequence cut short", "<a/>\xe2\x82", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parse (c.text) != nullptr, c.isRead) << c.what;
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
