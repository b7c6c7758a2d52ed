/*
 * Checks readPropertiesFile, which turns a settings file into a map of key to value, keeping only
 * VALUE elements with both a name and a val attribute under a PROPERTIES root, and only keys the
 * caller's predicate accepts. read() writes the given text into the fixture's temporary file and
 * reads it back, by default with a predicate that knows only "a" and "b".
 */
#include "editor/PropertiesXml.h"
#include "tests/support/HostileFiles.h"

#include <gtest/gtest.h>

namespace
{
using Entries = std::map<juce::String, juce::String>;

class PropertiesXmlTest : public ::testing::Test
{
protected:
    // isKnownKey defaults to the fixture's two-key predicate; a test can pass another one.
    Entries read (const juce::String& text, std::function<bool (const juce::String&)> isKnownKey = isKnown) const
    {
        EXPECT_TRUE (file.getFile().replaceWithText (text));
        return norvtolm::readPropertiesFile (file.getFile(), isKnownKey);
    }

    static bool isKnown (const juce::String& key) { return key == "a" || key == "b"; }

    const juce::TemporaryFile file { ".settings" };
};

TEST_F (PropertiesXmlTest, ReadsTheEntriesUnderKnownKeysTheLaterOfTwoWinning)
{
    // a=4 replaces the earlier a=1; c is unknown; the VALUE b without val and the OTHER element b
    // are both skipped, so b keeps 2.
    EXPECT_EQ (read (hostilexml::propertiesText ("<VALUE name=\"a\" val=\"1\"/><VALUE name=\"c\" val=\"3\"/>"
                                                 "<VALUE name=\"b\" val=\"2\"/><VALUE name=\"a\" val=\"4\"/>"
                                                 "<VALUE name=\"b\"/><OTHER name=\"b\" val=\"5\"/>")),
               (Entries { { "a", "4" }, { "b", "2" } }));
}

// Entries under keys the reader does not know are not kept, as many as the
// guarded reader takes.
TEST_F (PropertiesXmlTest, IgnoresEveryUnknownEntry)
{
    // The count stays two below xmlshape::maxElements, and the one known entry must still come
    // through among all the unknown ones.
    EXPECT_EQ (read (hostilexml::manyEntriesText ("<VALUE name=\"a\" val=\"1\"/>", xmlshape::maxElements - 2)), (Entries { { "a", "1" } }));
}

TEST_F (PropertiesXmlTest, AFileWhoseRootIsNotPropertiesHasNoEntries)
{
    // The root's name is checked, not only the children: a SETTINGS or PARAMS root gives nothing
    // even with a known VALUE under it.
    EXPECT_EQ (read ("<SETTINGS><VALUE name=\"a\" val=\"1\"/></SETTINGS>"), Entries());
    EXPECT_EQ (read ("<PARAMS><VALUE name=\"a\" val=\"1\"/></PARAMS>"), Entries());
}
}
