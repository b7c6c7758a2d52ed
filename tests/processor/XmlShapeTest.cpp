/*
 * Tests xmlshape::isAcceptable, a check over raw bytes that decides whether a text may be handed
 * to JUCE's parser, against that parser itself. Fixed cases place texts at each limit and one step
 * past it, and hide or fake markup inside values, comments and CDATA sections. measure walks a
 * parsed tree without recursion and counts its depth, elements, attributes, text elements and
 * names. The counting tests and a seeded random-edit test use it to confirm that whatever the
 * check takes parses to a tree within the same limits.
 */
#include "processor/XmlShape.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
using xmlshape::maxAttributes;
constexpr auto maxBytesCopied = xmlshape::maxBytesCopiedForReferences;
using xmlshape::maxElements;
using xmlshape::maxEscapesPerValue;
using xmlshape::maxNames;
using xmlshape::maxNesting;
using xmlshape::maxTextElements;

bool isAcceptable (const std::string& text)
{
    return xmlshape::isAcceptable (text.data(), text.size());
}

std::string repeated (const std::string& s, int times)
{
    // Empty for a count of zero or less.
    std::string result;

    for (int i = 0; i < times; ++i)
        result += s;

    return result;
}

// The root and elements inside it down to the given level, the root counted
// as the first, with the given text at the deepest level.
std::string nested (int levels, const std::string& inner = {})
{
    // levels must be at least 1: nested(3, "x") gives r holding n holding n holding x, three
    // levels deep.
    return "<r>" + repeated ("<n>", levels - 1) + inner + repeated ("</n>", levels - 1) + "</r>";
}

// An element with the given number of attributes, each with its own name.
std::string withAttributes (int count)
{
    // With count 2 it gives an r element with a0 and a1; the tag adds one more name, so count
    // attributes make count + 1 names.
    std::string element = "<r";

    for (int i = 0; i < count; ++i)
        element += " a" + std::to_string (i) + "=\"\"";

    return element + "/>";
}

// Nine names and eight attributes: maxAttributes / 8 copies hold exactly maxAttributes attributes
// when that limit is a multiple of 8, and every copy reuses the same names.
const std::string eightAttributes = "<n a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\" g=\"7\" h=\"8\"/>";

std::string withValue (const std::string& value)
{
    return "<r v=\"" + value + "\"/>";
}

struct Case
{
    const char* what;
    std::string text;
    bool isAcceptable;
};

TEST (XmlShapeTest, TakesWellFormedElementsWithinTheLimitsAndRefusesTheRest)
{
    // The limits are reached by counting as each check does. withAttributes(maxNames - 1) makes
    // maxNames names; the root plus maxElements - 1 children make maxElements elements; the extra
    // i on the root is the attribute past the limit. Each piece of less-than, greater-than, é and
    // &amp; holds four characters counted like references, so the tab after maxEscapesPerValue / 4
    // pieces is one too many. The bytes before a reference are summed over the values of an
    // element, so two halves of maxBytesCopied still fit and one byte more does not.
    const Case cases[] = {
        { "an empty root", "<a/>", true },
        { "a declaration, comments and white space around the root",
          " \n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- a -->\t<a>\n<!-- b --><![CDATA[<c><c>]]>text</a>\n", true },
        { "attributes in either quote, with or without space between", "<a b=\"1\"c='2' d = \"3\"/>", true },
        { "references of every form", "<a b=\"&amp;&#38;&#x26;\">&lt;&#60;&#X3c;&name;</a>", true },
        { "what follows the root, which is never read", "<a/><?pi?><!DOCTYPE x>&", true },

        { "nesting as deep as the limit", nested (maxNesting), true },
        { "nesting one level deeper", nested (maxNesting + 1), false },
        { "an empty element one level deeper", nested (maxNesting, "<e/>"), false },

        { "as many names as the limit", withAttributes (maxNames - 1), true },
        { "one name more", withAttributes (maxNames), false },
        { "the same names on many elements", "<r>" + repeated ("<n a=\"1\" b=\"2\"/>", 1000) + "</r>", true },
        { "an attribute named as its element", "<a a=\"1\"/>", true },

        { "as many elements as the limit", "<r>" + repeated ("<n/>", maxElements - 1) + "</r>", true },
        { "one element more", "<r>" + repeated ("<n/>", maxElements) + "</r>", false },
        { "as many attributes as the limit", "<r>" + repeated (eightAttributes, maxAttributes / 8) + "</r>", true },
        { "one attribute more", "<r i=\"9\">" + repeated (eightAttributes, maxAttributes / 8) + "</r>", false },
        { "a repeated attribute", "<a b=\"1\" c=\"2\" b=\"3\"/>", false },

        { "as many references in a value as the limit", withValue (repeated ("&#38;x", maxEscapesPerValue)), true },
        { "one reference more", withValue (repeated ("&#38;x", maxEscapesPerValue + 1)), false },
        { "as many characters written as references", withValue (repeated ("<>\xc3\xa9&amp;", maxEscapesPerValue / 4)), true },
        { "one such character more", withValue (repeated ("<>\xc3\xa9&amp;", maxEscapesPerValue / 4) + "\t"), false },
        { "plain punctuation, which is written as it is", withValue (repeated (" .,;:-()_+=?!$#@[]/|*%~{}'\\", 100)), true },
        { "as many references in text as the limit", "<a>" + repeated ("&#38;x", xmlshape::maxReferencesInText) + "</a>", true },
        { "one reference in text more", "<a>" + repeated ("&#38;x", xmlshape::maxReferencesInText) + "<b/>&lt;</a>", false },
        { "a reference after as many bytes of a value as copied at most", withValue (repeated ("x", maxBytesCopied) + "&amp;"), true },
        { "a reference one byte later", withValue (repeated ("x", maxBytesCopied + 1) + "&amp;"), false },
        { "references after as many bytes in two values", "<r a=\"" + repeated ("x", maxBytesCopied / 2) + "&amp;\" b=\"" + repeated ("x", maxBytesCopied / 2) + "&amp;\"/>", true },
        { "and one byte more", "<r a=\"" + repeated ("x", maxBytesCopied / 2) + "&amp;\" b=\"" + repeated ("x", maxBytesCopied / 2 + 1) + "&amp;\"/>", false },

        { "a bare ampersand in text", "<a>a & b</a>", false },
        { "a bare ampersand in a value", withValue ("a & b"), false },
        { "a numeric reference without digits", "<a>&#;</a>", false },
        { "a hexadecimal reference without digits", withValue ("&#x;"), false },
        { "a reference cut short by the end", "<a>&#12", false },
        { "a name that is no name", "<a>&a b;</a>", false },

        { "a document type", "<!DOCTYPE a [<!ENTITY b \"c\">]><a>&b;</a>", false },
        { "a processing instruction before the root", "<?pi?><a/>", false },
        { "one after the declaration", "<?xml version=\"1.0\"?><?pi?><a/>", false },
        { "one among the elements", "<a><?pi?>text</a>", false },
        { "a declaration among the elements", "<a><?xml version=\"1.0\"?>text</a>", false },
        { "a declaration after a comment", "<!-- c --><?xml version=\"1.0\"?><a/>", false },

        { "no element", "", false },
        { "text only", "text", false },
        { "a name past ASCII", "<\xc3\xa9/>", false },
        { "a space after the opening bracket", "< a/>", false },
        { "an unquoted value", "<a b=1/>", false },
        { "an attribute without a value", "<a b/>", false },
        { "a tag never closed", "<a b=\"1\"", false },
        { "a value never closed", "<a b=\"1/>", false },
        { "a root never closed", "<a><b/>", false },
        { "an end tag never closed", "<a></a", false },
        { "a comment never closed", "<a><!-- </a>", false },
        { "a character data section never closed", "<a><![CDATA[ </a>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isAcceptable (c.text), c.isAcceptable) << c.what;
}

// Where a check that does not walk the text as JUCE's parser does would take
// markup for nesting that is not there, or miss nesting that is.
TEST (XmlShapeTest, CountsNestingAsJucesParserDescends)
{
    // The hiding markup comes before maxNesting levels inside the root, so the real depth is
    // maxNesting + 1 and every row built with it must be refused; a check that took the hidden end
    // tags as real would see room for the extra levels.
    const auto tooDeep = [] (const std::string& hiding)
    { return "<r>" + hiding + repeated ("<n>", maxNesting) + repeated ("</n>", maxNesting) + "</r>"; };

    // After <!--> the comment has only begun, so the </r> that follows is still inside it. A <!--
    // inside a value opens no comment, so the --> in a later value closes none and the levels
    // between them count. The accepted rows show that start tags in values or comments add no
    // depth and that an end tag closes the open element whatever its name.
    const Case cases[] = {
        { "end tags inside a value", tooDeep ("<h v=\"</r></r>\"/>"), false },
        { "end tags inside a comment", tooDeep ("<!-- </r></r> -->"), false },
        { "end tags inside character data", tooDeep ("<![CDATA[</r></r>]]>"), false },
        { "a comment's end inside its opening", tooDeep ("<!--></r>-->"), false },
        { "a comment's opening inside a value", "<r><h v=\"<!--\"/>" + repeated ("<n>", maxNesting) + "<h v=\"-->\"/>" + repeated ("</n>", maxNesting) + "</r>", false },
        { "start tags inside values", "<r>" + repeated ("<h v=\"<n>\"/>", 100) + "</r>", true },
        { "start tags inside a comment", "<r><!--" + repeated ("<n>", 100) + "--></r>", true },
        { "an end tag of any name", "<r>" + repeated ("<n></x>", 100) + "</r>", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isAcceptable (c.text), c.isAcceptable) << c.what;
}

// The depth of the tree, its names and how many elements and attributes it
// holds, walked without recursion.
struct TreeMeasure
{
    // depth counts levels from 1 at the root; elements leaves out text elements, which are counted
    // apart.
    int depth = 0, elements = 0, attributes = 0, textElements = 0;
    std::set<juce::String> names;
    bool hasRepeatedAttribute = false;
};

TreeMeasure measure (const juce::XmlElement& root)
{
    TreeMeasure m;
    // An explicit stack of element and level, so a deep tree cannot exhaust the call stack; the
    // order of visits does not change the totals.
    std::vector<std::pair<const juce::XmlElement*, int>> pending { { &root, 1 } };

    while (! pending.empty())
    {
        const auto [element, level] = pending.back();
        pending.pop_back();
        m.depth = std::max (m.depth, level);
        ++m.elements;
        m.attributes += element->getNumAttributes();
        m.names.insert (element->getTagName());
        // Names of this element only, so the same attribute on two elements is not a repeat.
        std::set<juce::String> attributes;

        for (int i = 0; i < element->getNumAttributes(); ++i)
        {
            m.names.insert (element->getAttributeName (i));
            // insert returns false for a name already in the set, which marks a repeat.
            m.hasRepeatedAttribute = m.hasRepeatedAttribute || ! attributes.insert (element->getAttributeName (i)).second;
        }

        // Text elements are counted but not pushed, so they add no depth and no element.
        for (const auto* child : element->getChildIterator())
            if (child->isTextElement())
                ++m.textElements;
            else
                pending.emplace_back (child, level + 1);
    }

    return m;
}

// JUCE's parser makes a text element of each CDATA section, empty or not, and
// of each run of character data between markup other than comments that holds
// more than white space. Texts of pieces that make as many text elements as
// taken, and one more: the check counts them as the parser makes them.
TEST (XmlShapeTest, CountsTextElementsAsJucesParserMakesThem)
{
    const struct
    {
        const char* what;
        std::string piece;
        int textElementsPerPiece;
    } cases[] = {
        { "empty CDATA sections", "<![CDATA[]]>", 1 },
        { "text and CDATA pairs", "x<![CDATA[]]>", 2 },
        { "text between elements", "x<n/><![CDATA[]]>", 2 },
        { "text around comments, one run", "x<!-- c --> y <!-- c -->z<![CDATA[ ]]>", 2 },
        { "white space and comments, no run", " \t\r\n<!-- c -->\n<![CDATA[]]>", 1 },
        { "a reference", "&#38;<![CDATA[]]>", 2 },
    };

    for (const auto& c : cases)
    {
        // pieces copies hold pieces times the per-piece count, at most maxTextElements, and the z
        // before the end tag starts one more run. With a limit of 10 and two per piece, 5 pieces
        // make 10 and z makes 11.
        const auto pieces = maxTextElements / c.textElementsPerPiece;
        const auto taken = "<r>" + repeated (c.piece, pieces) + "</r>";
        const auto oneMore = "<r>" + repeated (c.piece, pieces) + "z</r>";

        EXPECT_TRUE (isAcceptable (taken)) << c.what;
        EXPECT_FALSE (isAcceptable (oneMore)) << c.what;

        for (const auto& text : { taken, oneMore })
        {
            // JUCE's parser must read both texts and make exactly as many text elements as the
            // check counted, one more for oneMore.
            const auto xml = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
            ASSERT_NE (xml, nullptr) << c.what;
            EXPECT_EQ (measure (*xml).textElements, pieces * c.textElementsPerPiece + (text == oneMore ? 1 : 0)) << c.what;
        }
    }
}

// Texts near the limits, edited at random with the pieces of markup that a
// check could get wrong: whatever the check takes, JUCE's parser reads, to a
// tree within the limits.
TEST (XmlShapeTest, EditedTextsItTakesParseWithinTheLimits)
{
    // Each seed sits just inside one limit, so a single edit can cross it. The first is one level
    // below the nesting limit with every kind of markup, the second a typical properties file, and
    // the rest are one name, one element and eight attributes short of their limits, and two text
    // elements short when maxTextElements is even.
    const std::string seeds[] = {
        nested (maxNesting - 1, "<e a=\"1\" b='&amp;'><!-- c --><![CDATA[ d ]]>e &#38; f</e>"),
        "<?xml version=\"1.0\"?>\n<PROPERTIES>\n  <VALUE name=\"a\" val=\"1\"/>\n  <VALUE name=\"b\" val=\"2\"/>\n</PROPERTIES>\n",
        withAttributes (maxNames - 2),
        "<r>" + repeated ("<n/>", maxElements - 2) + "</r>",
        "<r>" + repeated (eightAttributes, maxAttributes / 8 - 1) + "</r>",
        "<r>" + repeated ("x <![CDATA[]]>", maxTextElements / 2 - 1) + "<!-- c --></r>",
    };
    // Fragments that open or close elements, comments, CDATA sections, values, references and
    // instructions, plus one whose value holds an end tag.
    const char* const pieces[] = { "<n>", "</n>", "<n/>", "<!--", "-->", "<![CDATA[", "]]>", "\"", "'", "=",
                                   " x=\"", "/>", ">", "<", "&", "&#38;", ";", "<?", "?>", "<!", " ", "<n v=\"</n>\">", "y" };

    // A fixed seed makes every run edit the same texts, so a failing text comes back on the next
    // run.
    juce::Random random (24);
    int taken = 0;

    for (int i = 0; i < 20000; ++i)
    {
        auto text = seeds[(size_t) random.nextInt ((int) std::size (seeds))];

        // One to four edits, each inserting one to three copies of a piece anywhere up to the end,
        // or erasing up to seven bytes, fewer near the end since erase stops there.
        for (int edits = 1 + random.nextInt (4); --edits >= 0;)
        {
            const auto at = (size_t) random.nextInt ((int) text.size() + 1);

            if (random.nextBool())
                text.insert (at, repeated (pieces[random.nextInt ((int) std::size (pieces))], 1 + random.nextInt (3)));
            else
                text.erase (at, (size_t) random.nextInt (8));
        }

        // Refused texts are skipped: only what the check takes must parse within the limits.
        if (! isAcceptable (text))
            continue;

        ++taken;
        const auto xml = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
        // Stops at the first taken text that JUCE cannot parse, printing that text.
        ASSERT_NE (xml, nullptr) << text;

        const auto m = measure (*xml);
        EXPECT_LE (m.depth, maxNesting) << text;
        EXPECT_LE (m.elements, maxElements) << text;
        EXPECT_LE (m.attributes, maxAttributes) << text;
        EXPECT_LE (m.textElements, maxTextElements) << text;
        EXPECT_LE ((int) m.names.size(), maxNames) << text;
        EXPECT_FALSE (m.hasRepeatedAttribute) << text;
    }

    EXPECT_GT (taken, 1000); // the edits leave enough texts whole to try
}
}
