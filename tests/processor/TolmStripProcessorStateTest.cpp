/*
 * Checks how the processor saves and restores its state and how a new instance reads the startup
 * default file. A state blob is an 8-byte header, then the XML text of the parameter tree, then a
 * zero byte. The helpers forge such blobs with chosen text, length fields and magic numbers. Each
 * test checks the values that come out against defaults, against a fresh instance given the
 * expected values, or against the state saved before the restore. The startup tests write a file
 * into the user's application data folder and delete that folder after each test.
 */
#include "processor/ParameterIds.h"
#include "processor/TolmStripProcessor.h"
#include "tests/support/ChosenWindowSize.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ParameterMoves.h"
#include "tests/support/StateXml.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
// Lets a test forge the header: a length field that does not match the text, or a magic number
// other than the one getStateInformation writes.
juce::MemoryBlock blobWithText (const juce::String& text, juce::int32 declaredLength, juce::uint32 magic = 0x21324356)
{
    return stateBlobAround (text.toRawUTF8(), text.getNumBytesAsUTF8(), declaredLength, magic);
}

// A blob around raw bytes that need not be valid text.
juce::MemoryBlock blobWithBytes (const std::string& bytes, std::optional<juce::int32> declaredLength = {})
{
    // The std::string is passed as raw bytes with its byte count, so a cut-off or overlong UTF-8
    // sequence reaches the blob as written.
    return stateBlobAround (bytes.data(), bytes.size(), declaredLength);
}

juce::MemoryBlock blobWithText (const juce::String& text)
{
    // The length field counts UTF-8 bytes, not characters, so it matches what stateBlobAround
    // copies.
    return blobWithText (text, (juce::int32) text.getNumBytesAsUTF8());
}

juce::String paramsXml (const juce::String& rootAttributes, const juce::String& rootType = "PARAMS")
{
    // The single lineGain row at -6.5 differs from its default of 0, so a test can tell whether
    // the tree was read by looking at lineGain alone.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + rootType + " " + rootAttributes + ">"
           + paramElement (ParameterIds::lineGain, "value=\"-6.5\"") + "</" + rootType + ">";
}

float plainValue (TolmStripProcessor& processor, const char* id)
{
    // The raw value is in the parameter's own units (-6.5 dB, not a 0..1 position), so tests
    // compare against the numbers written in the XML.
    return processor.apvts.getRawParameterValue (id)->load();
}

class StartupDefaultTest : public ::testing::Test
{
protected:
    // Removing the whole product folder, not just the file, also clears the folder that one test
    // creates in the file's place.
    void TearDown() override { getStartupDefaultFile().getParentDirectory().deleteRecursively(); }

    static void writeStartupDefault (const juce::String& text)
    {
        const auto file = getStartupDefaultFile();
        // The folder has to be created before each write, because TearDown removes it after every
        // test.
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    }
};
} // namespace

TEST (StateTest, BlobIsTheParameterTreeInJucesBinaryXmlLayout)
{
    TolmStripProcessor processor;
    juce::MemoryBlock blob;
    // Stale bytes are put in first, so the size check below fails if getStateInformation appends
    // to the block instead of replacing it.
    blob.append ("stale content that must go", 26);
    processor.getStateInformation (blob);

    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // The length field covers only the text: 8 header bytes plus the trailing zero make up the
    // other 9. For example, a 500-byte blob declares 491.
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    // The text starts at offset 8 and stops before the trailing zero byte.
    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) blob.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS"));
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // The row count is pinned, so adding or removing a saved row means changing this number.
    EXPECT_EQ (xml->getNumChildElements(), 53);
    // An instance whose editor never opened saves scale 1 with its user-set flag.
    EXPECT_EQ (xml->getDoubleAttribute ("guiScale"), 1.0);
    EXPECT_EQ (xml->getStringAttribute ("guiScaleUserSet"), "0");
}

TEST (StateTest, SavedStateRestoresEveryParameterAndTheScaleInANewInstance)
{
    TolmStripProcessor original;
    moveEveryControl (original);
    chooseWindowSize (original, 1.5f);

    juce::MemoryBlock blob;
    original.getStateInformation (blob);

    TolmStripProcessor restored;
    restoreState (restored, blob);

    // Parameters are matched by index, which relies on both instances building their parameters in
    // the same order.
    for (int i = 0; i < original.getParameters().size(); ++i)
        EXPECT_EQ (restored.getParameters()[i]->getValue(), original.getParameters()[i]->getValue())
            << original.getParameters()[i]->getName (100);

    EXPECT_EQ (restored.savedGuiScale.load(), 1.5f);
    EXPECT_TRUE (restored.guiScaleUserSet.load());
    EXPECT_EQ (restored.guiScale.load(), 1.0f); // the scale in use is the editor's business
}

TEST (StateTest, ARestoredSessionSavedWithoutItsWindowKeepsItsChosenSize)
{
    TolmStripProcessor first;
    chooseWindowSize (first, 1.75f);

    juce::MemoryBlock blob;
    first.getStateInformation (blob);

    // The host reopens the session and saves it again; the window never opens.
    TolmStripProcessor reopened;
    // This instance never opens an editor. Its save must still carry the restored scale and
    // user-set flag, not fall back to scale 1 and unset.
    restoreState (reopened, blob);
    juce::MemoryBlock savedAgain;
    reopened.getStateInformation (savedAgain);

    TolmStripProcessor third;
    restoreState (third, savedAgain);
    EXPECT_TRUE (third.guiScaleUserSet.load());
    EXPECT_EQ (third.savedGuiScale.load(), 1.75f);
}

TEST (StateTest, RestoredScaleIsLimitedToOneToTwo)
{
    struct Case
    {
        const char* attributes;
        float savedScale;
        bool userSet;
    };
    // Scales are clamped to 1..2 (0.5 gives 1, 3 gives 2). A scale that is not a finite number, or
    // is missing, gives 1. The flag is read on its own, independently of the scale.
    const Case cases[] {
        { "guiScale=\"1.5\" guiScaleUserSet=\"1\"", 1.5f, true },
        { "guiScale=\"0.5\" guiScaleUserSet=\"0\"", 1.0f, false },
        { "guiScale=\"3\"", 2.0f, false },
        { "guiScale=\"nan\"", 1.0f, false },
        { "guiScale=\"inf\"", 1.0f, false },
        { "guiScale=\"large\"", 1.0f, false },
        // The user-set flag is read as every switch is.
        { "guiScaleUserSet=\"2\"", 1.0f, true },
        { "guiScaleUserSet=\" yes \"", 1.0f, true },
        { "guiScaleUserSet=\"tomato\"", 1.0f, false },
        { "", 1.0f, false },
    };

    for (const auto& c : cases)
    {
        // A size the user chose earlier in the instance is gone when the
        // state restored does not say it was chosen.
        TolmStripProcessor processor;
        // Starting from 1.75 and set proves the restore overwrites both. For example, the empty
        // case must reset them to 1 and false.
        processor.savedGuiScale = 1.75f;
        processor.guiScaleUserSet = true;
        restoreState (processor, blobWithText (paramsXml (c.attributes)));

        EXPECT_EQ (processor.savedGuiScale.load(), c.savedScale) << c.attributes;
        EXPECT_EQ (processor.guiScaleUserSet.load(), c.userSet) << c.attributes;
        // lineGain at -6.5 shows the tree itself was still read, even when the scale attribute was
        // refused.
        EXPECT_EQ (plainValue (processor, ParameterIds::lineGain), -6.5f) << c.attributes;
    }
}

TEST (StateTest, MalformedDataChangesNothing)
{
    // The valid text carries scale 2, the user-set flag and lineGain -6.5, so reading any part of
    // a refused blob would show up in one of the three checks.
    const auto valid = paramsXml ("guiScale=\"2\" guiScaleUserSet=\"1\"");
    const auto lineGainMinusSix = paramElement (ParameterIds::lineGain, "value=\"-6\"");
    const auto validBlob = blobWithText (valid);

    struct Case
    {
        const char* what;
        juce::MemoryBlock blob;
    };
    // Several broken texts still hold a well-formed lineGain row at -6, so a lenient reader would
    // leave lineGain at -6 instead of 0. "eight bytes" is a header with no text. "top bit set"
    // declares a negative length.
    const Case cases[] {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (validBlob.getData(), 8) },
        { "wrong magic", blobWithText (valid, (juce::int32) valid.length(), 0x21324357) },
        { "zero length", blobWithText (valid, 0) },
        { "top bit set", blobWithText (valid, std::numeric_limits<juce::int32>::min() + 10) },
        { "not XML", blobWithText ("this is no XML at all") },
        { "truncated XML", blobWithText (valid.substring (0, 40)) },
        { "repeated attribute", blobWithText ("<PARAMS guiScale=\"2\">" + paramElement (ParameterIds::lineGain, "value=\"-6\" value=\"2\"") + "</PARAMS>") },
        { "document type", blobWithText ("<?xml version=\"1.0\"?><!DOCTYPE PARAMS [<!ENTITY a '" + paramElement (ParameterIds::lineGain, "value=\"-6\"")
                                         + "'>]><PARAMS guiScale=\"2\">&a;</PARAMS>") },
        { "processing instruction", blobWithText ("<PARAMS guiScale=\"2\">" + lineGainMinusSix + "<?x?>text</PARAMS>") },
        { "cut-short reference", blobWithText ("<PARAMS guiScale=\"2\">" + lineGainMinusSix + "&#xab") },
        { "bare ampersand", blobWithText ("<PARAMS guiScale=\"2\">" + paramElement (ParameterIds::lineGain, "value=\"-6 & 7\"") + "</PARAMS>") },
        { "overlong UTF-8", blobWithBytes ("<PARAMS guiScale=\"2\">" + lineGainMinusSix.toStdString() + "<X\xc1\xad/></PARAMS>") },
        { "invalid UTF-8", blobWithBytes ("<PARAMS guiScale=\"2\">" + lineGainMinusSix.toStdString() + "</PARAMS>\xe2\x82") },
    };

    for (const auto& c : cases)
    {
        TolmStripProcessor processor;
        restoreState (processor, c.blob);

        EXPECT_EQ (plainValue (processor, ParameterIds::lineGain), 0.0f) << c.what;
        EXPECT_EQ (processor.savedGuiScale.load(), 1.0f) << c.what;
        EXPECT_FALSE (processor.guiScaleUserSet.load()) << c.what;
    }

    TolmStripProcessor processor;
    // A null pointer with a non-zero size must be refused without reading.
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (plainValue (processor, ParameterIds::lineGain), 0.0f);
}

// Every file of the hostile-file table as the text of a host's session,
// restored on a small stack into an instance whose every control has moved: a
// refused text changes nothing, and one that is read sets LINE and every other
// parameter to its default, as the save afterwards shows.
TEST (StateTest, EveryHostileTextRestoresItsKnownValuesOnASmallStackOrChangesNothing)
{
    for (const auto& c : userFileCases)
    {
        // Entries without content are not used as session text.
        if (c.content == nullptr)
            continue;

        SCOPED_TRACE (c.what);
        const auto bytes = c.content();
        const auto blob = stateBlobAround (bytes.getData(), bytes.getSize());
        TolmStripProcessor processor;
        moveEveryControl (processor);
        const auto before = savedState (processor);

        // The restore runs inside readOnSmallStack. The test requires it to return a measurement
        // and requires that measurement to stay below readingMemoryLimitMegabytes.
        const auto memory = readOnSmallStack (c, [&]
                                              { restoreState (processor, blob); });
        ASSERT_TRUE (memory.has_value());
        EXPECT_LT (*memory, readingMemoryLimitMegabytes);

        TolmStripProcessor clean;
        setPlainValue (clean.apvts, ParameterIds::lineGain, lineGainOfUserFile);
        // The whole saved state is compared. A read file must equal a default instance with only
        // lineGain moved, and a refused file must equal the state before the restore.
        EXPECT_TRUE (savedState (processor) == (c.isRead ? savedState (clean) : before));
    }
}

TEST (StateTest, WellFormedTreesOfAnyRootTypeOrLengthFieldAreAccepted)
{
    TolmStripProcessor escaped;
    // Named and numeric character references in an unknown attribute must not stop the read.
    restoreState (escaped, blobWithText ("<PARAMS note=\"a &amp; b &#38; c &#x26;\">" + paramElement (ParameterIds::lineGain, "value=\"-6.5\"") + "</PARAMS>"));
    EXPECT_EQ (plainValue (escaped, ParameterIds::lineGain), -6.5f);

    TolmStripProcessor otherRoot;
    restoreState (otherRoot, blobWithText (paramsXml ("", "SOMETHING")));
    EXPECT_EQ (plainValue (otherRoot, ParameterIds::lineGain), -6.5f);

    // A length field past the end of the blob takes the bytes that are there,
    // to the last one when the blob ends without its zero byte; one short of
    // the end takes the bytes it counts.
    const auto text = paramsXml ("");
    // The blob is taken by value, and the last byte dropped is the zero byte after the text.
    const auto withoutZeroByte = [] (juce::MemoryBlock blob)
    {
        blob.setSize (blob.getSize() - 1);
        return blob;
    };
    // In the third case the length counts only the text, so the trailing 0xff byte lies outside it
    // and is never decoded.
    const struct
    {
        const char* what;
        juce::MemoryBlock blob;
    } lengths[] = {
        { "past the end", blobWithText (text, (juce::int32) text.length() + 1000) },
        { "past the end, without the zero byte", withoutZeroByte (blobWithText (text, (juce::int32) text.length() + 1000)) },
        { "short of the end, before bytes that are no text", blobWithBytes (text.toStdString() + "\xff", (juce::int32) text.length()) },
    };

    for (const auto& c : lengths)
    {
        TolmStripProcessor processor;
        restoreState (processor, c.blob);
        EXPECT_EQ (plainValue (processor, ParameterIds::lineGain), -6.5f) << c.what;
    }
}

// A tree is read by the values the plug-in knows alone: every parameter the
// text does not hold, or holds as no number, takes its default, and nothing
// else of the text is kept, so the next save is the one a fresh instance with
// those values writes.
TEST (StateTest, ARestoredTreeIsReadByItsKnownValuesAlone)
{
    const auto lineGain = [] (const char* value)
    { return paramElement (ParameterIds::lineGain, "value=\"" + juce::String (value) + "\""); };

    // The starting values -3 and -5 differ from the defaults (0 and 20) and from every expected
    // value, so a value left over from before the restore would show.
    const struct
    {
        const char* what;
        juce::String text;
        float lineGain;
        float compThr;
        float lineGainBefore = -3.0f;
        float compThrBefore = -5.0f;
    } cases[] = {
        { "unknown elements and attributes", "<PARAMS note=\"x\"><JUNK a=\"1\"/><PARAM id=\"lineGain\" value=\"-6.5\" extra=\"1\"><CHILD/></PARAM></PARAMS>", -6.5f, 20.0f },
        { "base64 attributes", "<PARAMS base64:x=\"-1.\"><PARAM id=\"lineGain\" value=\"-6.5\" base64:y=\"2000000000.\"/></PARAMS>", -6.5f, 20.0f },
        { "a row inside a row", "<PARAMS>" + paramElement (ParameterIds::compOn, "value=\"0\"").replace ("/>", ">") + lineGain ("-6.5") + "</PARAM></PARAMS>", 0.0f, 20.0f },
        { "a repeated row", "<PARAMS>" + lineGain ("-6.5") + lineGain ("3") + "</PARAMS>", -6.5f, 20.0f },
        { "a repeated row after one that is no number", "<PARAMS>" + lineGain ("loud") + lineGain ("3") + "</PARAMS>", 0.0f, 20.0f },
        { "values that are no numbers", "<PARAMS>" + lineGain ("nan") + paramElement (ParameterIds::compThr, "value=\"1e999\"") + "</PARAMS>", 0.0f, 20.0f },
        { "values out of range", "<PARAMS>" + lineGain ("1000") + paramElement (ParameterIds::compThr, "value=\"-1e300\"") + "</PARAMS>", 18.0f, -10.0f },
        // A control already at the limit keeps it, and saves it, not the text's value.
        { "values out of range, the controls at their limits", "<PARAMS>" + lineGain ("1000") + paramElement (ParameterIds::compThr, "value=\"-1e300\"") + "</PARAMS>", 18.0f, -10.0f, 18.0f, -10.0f },
        { "another root", "<SOMETHING>" + lineGain ("-6.5") + "</SOMETHING>", -6.5f, 20.0f },
        { "rows of another type", "<PARAMS><ROW id=\"lineGain\" value=\"-6.5\"/></PARAMS>", 0.0f, 20.0f },
        { "rows of the type in another case", "<PARAMS><PARAm id=\"lineGain\" value=\"-6.5\"/><param id=\"compThr\" value=\"2\"/></PARAMS>", 0.0f, 20.0f },
        { "a row without a value", "<PARAMS><PARAM id=\"lineGain\"/></PARAMS>", 0.0f, 20.0f },
    };

    // The cases pin these rules. The first of repeated rows decides, even when it is no number.
    // Rows nested in a row are ignored. Row type names match case-sensitively. Out-of-range values
    // clamp to 18 and -10.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TolmStripProcessor processor;
        setPlainValue (processor.apvts, ParameterIds::lineGain, c.lineGainBefore);
        setPlainValue (processor.apvts, ParameterIds::compThr, c.compThrBefore);
        restoreState (processor, blobWithText (c.text));

        EXPECT_EQ (plainValue (processor, ParameterIds::lineGain), c.lineGain);
        EXPECT_EQ (plainValue (processor, ParameterIds::compThr), c.compThr);

        TolmStripProcessor clean;
        setPlainValue (clean.apvts, ParameterIds::lineGain, c.lineGain);
        setPlainValue (clean.apvts, ParameterIds::compThr, c.compThr);
        // Equal saves show that nothing unknown from the text, such as extra attributes or
        // elements, is carried into the next save.
        EXPECT_TRUE (savedState (processor) == savedState (clean));
    }
}

TEST_F (StartupDefaultTest, PathIsTheProductFolderInTheUsersApplicationData)
{
    const auto file = getStartupDefaultFile();
    EXPECT_EQ (file.getFileName(), "startup-default.xml");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Tolm Channel");
    EXPECT_EQ (file.getParentDirectory().getParentDirectory().getFileName(), "Norv Audio");
    // The file sits in a product folder, inside a company folder, inside the user's application
    // data directory.
    EXPECT_EQ (file.getParentDirectory().getParentDirectory().getParentDirectory(),
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
}

TEST_F (StartupDefaultTest, ANewInstanceStartsFromTheStartupDefault)
{
    TolmStripProcessor source;
    moveEveryControl (source);
    // The startup default is the plain XML text of the parameter tree, not the binary blob that
    // getStateInformation writes.
    writeStartupDefault (source.apvts.copyState().toXmlString());

    // The file is read during construction, so the values can be checked straight away.
    TolmStripProcessor fresh;
    for (int i = 0; i < source.getParameters().size(); ++i)
        EXPECT_EQ (fresh.getParameters()[i]->getValue(), source.getParameters()[i]->getValue())
            << source.getParameters()[i]->getName (100);

    // The window scale is never taken from the startup default.
    EXPECT_EQ (fresh.savedGuiScale.load(), 1.0f);
    EXPECT_FALSE (fresh.guiScaleUserSet.load());
}

TEST_F (StartupDefaultTest, APartialFileAppliesWhatItHolds)
{
    writeStartupDefault ("<PARAMS guiScale=\"2\" guiScaleUserSet=\"1\">" + paramElement (ParameterIds::compOn, "value=\"1\"") + "</PARAMS>");

    TolmStripProcessor fresh;
    // compOn takes the file's value. compThr, which the file omits, keeps its default of 20, and
    // the file's scale attributes are ignored.
    EXPECT_EQ (plainValue (fresh, ParameterIds::compOn), 1.0f);
    EXPECT_EQ (plainValue (fresh, ParameterIds::compThr), 20.0f);
    EXPECT_EQ (fresh.savedGuiScale.load(), 1.0f);
}

// Every file of the hostile-file table as the startup default: a new instance
// is made, from the known values of the rows marked as read or from the
// defaults, and the file is left as it is.
TEST_F (StartupDefaultTest, EveryHostileFileStartsANewInstanceFromItsKnownValuesOrTheDefaults)
{
    TolmStripProcessor clean; // also builds the circuit tables, once per process
    // There are two expected saves: plain defaults, and defaults with only lineGain moved to the
    // value the read files hold.
    const auto defaults = savedState (clean);
    setPlainValue (clean.apvts, ParameterIds::lineGain, lineGainOfUserFile);
    const auto fromUserFile = savedState (clean);

    const auto file = getStartupDefaultFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    for (const auto& c : userFileCases)
    {
        SCOPED_TRACE (c.what);
        // Deleting recursively clears whatever the previous case put at this path, including a
        // folder.
        file.deleteRecursively();
        ASSERT_TRUE (put (c, file));
        const auto before = onDisk (file);
        std::unique_ptr<TolmStripProcessor> fresh;
        {
            // The braces end the watchdog and the memory measurement once construction is done, so
            // the comparisons below are not counted.
            const Watchdog watchdog (c.what, readingLimit);
            const PeakMemoryGrowth memory;
            fresh = std::make_unique<TolmStripProcessor>();
            EXPECT_LT (memory.megabytes(), readingMemoryLimitMegabytes);
        }
        EXPECT_TRUE (savedState (*fresh) == (c.isRead ? fromUserFile : defaults));
        // Reading must leave the file's bytes exactly as they were on disk.
        EXPECT_TRUE (onDisk (file) == before);
    }
}

TEST_F (StartupDefaultTest, MissingUnparsableOrFolderLeavesTheDefaults)
{
    {
        TolmStripProcessor fresh; // no file at all
        // compAuto defaults to 1, so a value of 1 here means no startup default was applied.
        EXPECT_EQ (plainValue (fresh, ParameterIds::compAuto), 1.0f);
    }

    writeStartupDefault ("not xml <<<");
    {
        TolmStripProcessor fresh;
        EXPECT_EQ (plainValue (fresh, ParameterIds::compAuto), 1.0f);
    }

    ASSERT_TRUE (getStartupDefaultFile().deleteFile());
    // A folder at the file's path has to be treated like a missing file.
    ASSERT_TRUE (getStartupDefaultFile().createDirectory());
    {
        TolmStripProcessor fresh;
        EXPECT_EQ (plainValue (fresh, ParameterIds::compAuto), 1.0f);
    }
}
