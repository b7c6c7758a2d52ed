/*
 * Tests the readers of XML that comes from outside: parseUntrustedXml on a byte buffer,
 * readUntrustedXml on a stream and readUntrustedXmlFile on a path. The buffer tests fix the text
 * rules: strict UTF-8, an optional byte-order mark with UTF-16 taken as text, nothing but an XML
 * declaration before the root, reading stopped at the first zero byte, and maxUntrustedXmlBytes as
 * a hard limit. The stream test counts the bytes taken through PaddedStream, and the file test
 * builds links, a FIFO and folders in a temporary folder. The hostile-file table and the memory,
 * stack and time limits come from the test support headers.
 */
#include "processor/UntrustedXml.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace
{
// Hands over the whole string, zero bytes included, since the length is passed rather than found
// from a terminator.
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
        // The parse runs inside readOnSmallStack and reports through isRead; the value returned is
        // the memory figure that must stay under readingMemoryLimitMegabytes.
        const auto memory = readOnSmallStack (c, [&]
                                              { isRead = parseUntrustedXml (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()) != nullptr; });
        ASSERT_TRUE (memory.has_value());
        EXPECT_LT (*memory, readingMemoryLimitMegabytes);
        EXPECT_EQ (isRead, c.isRead);
    }
}

TEST (UntrustedXmlTest, TakesStrictUtf8Only)
{
    // The read rows hold two-, three- and four-byte sequences and the last code point; each
    // refused row breaks one UTF-8 rule. The cut sequence comes after a closed root, so the
    // encoding check covers bytes after the root as well.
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
    // The bytes are copied with an explicit length, so the zero bytes of UTF-16 survive in the
    // std::string.
    const auto bytes = hostilexml::utf16 (text, bigEndian, withMark);
    return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
}

// Text as Windows editors save it: UTF-8 after a byte-order mark, UTF-16 of
// either byte order after its mark.
TEST (UntrustedXmlTest, TakesTheTextOfAByteOrderMark)
{
    // value is the attribute's text decoded from the same bytes, so every read row that has b can
    // be compared with it.
    const auto text = juce::String::fromUTF8 ("<?xml version=\"1.0\"?><a b=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\x9a\"/>");
    const auto value = juce::String::fromUTF8 ("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\x9a");
    const std::string utf8Mark = "\xef\xbb\xbf";

    // A CJK character is two bytes in UTF-16 and three in UTF-8.
    const auto wide = [] (int characters)
    { return "<a>" + juce::String::repeatedString (juce::String::charToString (0x4e2d), characters) + "</a>"; };
    // The largest n whose UTF-8 fits the limit, which shows the limit applies to the converted
    // UTF-8. With a limit of 100, n is 31 and the text is exactly 100 bytes, while n = 32 gives
    // 103; the UTF-16 input, 78 and 80 bytes, would fit in both cases.
    const auto fittingWide = (maxUntrustedXmlBytes - 7) / 3;
    // Single surrogate units as bytes; the high one is inserted only into little-endian text and
    // the low one only into big-endian text, each matching its byte order.
    const std::string highSurrogate ("\x00\xd8", 2), lowSurrogate ("\xdc\x00", 2);

    // Offsets count bytes from the start, the two-byte mark included. 21 is odd and cuts a unit in
    // half; 10 falls between units; 14 lands right after the six units of the opening a c=" and
    // before U+FF21, so the lone high surrogate sits directly before a character outside the
    // surrogates.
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

        // Rows without attribute b, such as the wide ones, check only whether XML came back.
        if (xml != nullptr && xml->hasAttribute ("b"))
        {
            EXPECT_EQ (xml->getStringAttribute ("b"), value) << c.what;
        }
    }
}

TEST (UntrustedXmlTest, TakesTheDeclarationAloneBeforeTheElement)
{
    // The declaration may open the text, but no other processing instruction and no document type
    // may appear, not even after it.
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
    // The zero byte ends the text, so the junk after it is never seen.
    EXPECT_NE (parse (element + std::string (1, '\0') + "junk"), nullptr);

    // Pads with spaces to exactly size bytes; size must be at least the element's 10 bytes.
    const auto padded = [&element] (int size)
    { return element + std::string ((size_t) size - element.size(), ' '); };
    EXPECT_NE (parse (padded (maxUntrustedXmlBytes)), nullptr);
    EXPECT_EQ (parse (padded (maxUntrustedXmlBytes + 1)), nullptr);
    EXPECT_EQ (parseUntrustedXml (element.data(), -1), nullptr);
}

// A well-formed element padded with spaces to a given length, or without end,
// given at most a few bytes a read, that reports a length of its own.
class PaddedStream : public juce::InputStream
{
public:
    // An empty lengthToGive makes a stream without end; lengthToReport is only what getTotalLength
    // claims and has no bearing on the bytes given.
    PaddedStream (std::optional<juce::int64> lengthToGive, juce::int64 lengthToReport)
        : length (lengthToGive), reported (lengthToReport) {}

    juce::int64 getTotalLength() override { return reported; }
    juce::int64 getPosition() override { return position; }
    // The reader cannot seek, and position counts every byte handed out, so the test reads from it
    // how much was taken.
    bool setPosition (juce::int64) override { return false; }
    bool isExhausted() override { return length.has_value() && position >= *length; }

    int read (void* destination, int size) override
    {
        auto* bytes = static_cast<char*> (destination);
        int given = 0;

        // At most 1000 bytes a call, fewer at the given length: a read of 4096 bytes at position 0
        // gives 1000, the first 10 of them the element and the rest spaces.
        for (; given < std::min (size, piece) && ! isExhausted(); ++given, ++position)
            bytes[given] = position < (juce::int64) element.size() ? element[(size_t) position] : ' ';

        return given;
    }

    juce::int64 position = 0;

private:
    static constexpr int piece = 1000;
    const std::string element = "<a b=\"1\"/>";
    const std::optional<juce::int64> length;
    const juce::int64 reported;
};

// Whatever length a stream reports, the reader takes at most one byte past
// the size limit from it, and refuses a stream longer than the limit.
TEST (UntrustedXmlTest, TakesAtMostOneByteOverTheSizeLimitFromAStream)
{
    // taken is how far the reader pulled: all of a stream within the limit, exactly limit + 1
    // bytes of any longer one whether it ends or reports a short length, and only the 100 bytes
    // there when a huge length is reported.
    constexpr juce::int64 limit = maxUntrustedXmlBytes;

    const struct
    {
        const char* what;
        std::optional<juce::int64> length;
        juce::int64 reported;
        bool isRead;
        juce::int64 taken;
    } cases[] = {
        { "as long as the limit, reporting no length", limit, 0, true, limit },
        { "one byte longer, reporting no length", limit + 1, 0, false, limit + 1 },
        { "without end, reporting no length", {}, 0, false, limit + 1 },
        { "without end, reporting a short length", {}, 100, false, limit + 1 },
        { "short, reporting a huge length", 100, juce::int64 (1) << 40, true, 100 },
    };

    for (const auto& c : cases)
    {
        PaddedStream stream (c.length, c.reported);
        EXPECT_EQ (readUntrustedXml (stream) != nullptr, c.isRead) << c.what;
        EXPECT_EQ (stream.position, c.taken) << c.what;
    }
}

#if ! JUCE_WINDOWS
// A file is read only when it is a regular file, its links followed: nothing
// else is opened, so a FIFO, which no program writes to, does not block.
TEST (UntrustedXmlTest, ReadsOnlyARegularFileItsLinksFollowed)
{
    // A unique temporary path, made into the folder that holds every file of this test.
    const auto folder = juce::File::createTempFile ("files");
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("target.xml"), fifo = folder.getChildFile ("fifo.xml");
    ASSERT_TRUE (target.replaceWithText ("<a b=\"1\"/>"));
    ASSERT_TRUE (specialfiles::makeFifo (fifo));

    // linkTo(to) gives a maker that puts a link at the path it receives, pointing to the full path
    // of to.
    const auto linkTo = [] (const juce::File& to)
    { return [to] (const juce::File& link)
      { return specialfiles::makeLink (link, to.getFullPathName()); }; };

    // Each row's file is named after its description, so the link-to-link row points at the file
    // made by the earlier row and depends on the rows' order; the nothing row makes no file at
    // all.
    const struct
    {
        const char* what;
        std::function<bool (const juce::File&)> make;
        bool isRead;
    } cases[] = {
        { "a regular file", [] (const juce::File& file)
          { return file.replaceWithText ("<a b=\"1\"/>"); },
          true },
        { "a link to a regular file", linkTo (target), true },
        { "a link to a link to a regular file", linkTo (folder.getChildFile ("a link to a regular file")), true },
        { "nothing", [] (const juce::File&)
          { return true; },
          false },
        { "a folder", [] (const juce::File& file)
          { return file.createDirectory().wasOk(); },
          false },
        { "a FIFO", specialfiles::makeFifo, false },
        { "a link to a FIFO", linkTo (fifo), false },
        { "a link to a folder", linkTo (folder), false },
        { "a link to /dev/zero", [] (const juce::File& link)
          { return specialfiles::makeLink (link, "/dev/zero"); },
          false },
        { "a link to nothing", linkTo (folder.getChildFile ("missing")), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = folder.getChildFile (juce::File::createLegalFileName (c.what));
        ASSERT_TRUE (c.make (file));

        const Watchdog watchdog (c.what, readingLimit);
        EXPECT_EQ (readUntrustedXmlFile (file) != nullptr, c.isRead);
        // isRegularFile must give the same answer as the reader on every row.
        EXPECT_EQ (isRegularFile (file), c.isRead);
    }

    // Runs only when no ASSERT above failed, since a failing ASSERT leaves the test at once.
    EXPECT_TRUE (folder.deleteRecursively());
}
#endif
}
