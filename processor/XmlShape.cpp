#include "processor/XmlShape.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace xmlshape
{
namespace
{
    static_assert (maxNames <= 64, "an element's attributes are marked in one 64-bit word");

    bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    bool isDigit (char c) { return c >= '0' && c <= '9'; }
    bool isLetterOrDigit (char c) { return isDigit (c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    bool isHexDigit (char c) { return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    // The ASCII characters of JUCE's names: a name is the longest run of them.
    bool isNameChar (char c) { return isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.'; }

    // A character that JUCE's XML writer writes as a reference in an attribute
    // value: any but letters, digits, space and the punctuation below. Each
    // character past ASCII counts once, at its lead byte.
    bool isWrittenAsReference (char c)
    {
        const auto byte = (unsigned char) c;

        if (byte >= 0x80)
            return byte >= 0xc0;

        return ! isLetterOrDigit (c) && std::string_view (" .,;:-()_+=?!$#@[]/|*%~{}'\\").find (c) == std::string_view::npos;
    }

    class Scanner
    {
    public:
        explicit Scanner (std::string_view textToScan) : text (textToScan) {}

        bool scan()
        {
            if (! skipProlog() || ! atStartTag())
                return false;

            // At the '<' of each piece of markup in turn, from the root's start
            // tag to its end tag, with the number of elements open around it.
            for (int depth = 0;;)
            {
                // A run of character data goes on across comments alone.
                if (! startsWith ("<!--"))
                    inTextRun = false;

                if (startsWith ("</"))
                {
                    if (! skipSection ("</", ">"))
                        return false;

                    if (--depth == 0)
                        return true;
                }
                else if (startsWith ("<!--"))
                {
                    if (! skipSection ("<!--", "-->"))
                        return false;
                }
                else if (startsWith ("<![CDATA["))
                {
                    if (! countTextElement() || ! skipSection ("<![CDATA[", "]]>"))
                        return false;
                }
                else if (atStartTag())
                {
                    bool hasContent = false;

                    if (depth == maxNesting || ! readStartTag (hasContent))
                        return false;

                    if (hasContent)
                        ++depth;
                    else if (depth == 0)
                        return true; // an empty root
                }
                else
                {
                    return false; // a document type or an instruction among the elements
                }

                if (! skipText())
                    return false;
            }
        }

    private:
        char at (size_t index) const { return index < text.size() ? text[index] : '\0'; }
        char current() const { return at (pos); }
        bool startsWith (std::string_view s) const { return text.compare (pos, s.size(), s) == 0; }
        bool atStartTag() const { return current() == '<' && isNameChar (at (pos + 1)); }

        // Past a section from its opening to its closing, looked for after
        // the opening as JUCE's parser looks for it.
        bool skipSection (std::string_view opening, std::string_view closing)
        {
            const auto found = text.find (closing, pos + opening.size());

            if (found == std::string_view::npos)
                return false;

            pos = found + closing.size();
            return true;
        }

        void skipSpace()
        {
            while (isSpace (current()))
                ++pos;
        }

        // White space, an XML declaration at the very start, then white space
        // and comments up to the root element.
        bool skipProlog()
        {
            skipSpace();

            if (startsWith ("<?xml") && ! skipSection ("<?", "?>"))
                return false;

            for (skipSpace(); startsWith ("<!--"); skipSpace())
                if (! skipSection ("<!--", "-->"))
                    return false;

            return true;
        }

        std::string_view readName()
        {
            const auto start = pos;

            while (isNameChar (current()))
                ++pos;

            return text.substr (start, pos - start);
        }

        // The index of a name among the text's names, which it joins when new;
        // negative when there would be too many.
        int indexOf (std::string_view name)
        {
            if (const auto known = names.find (name); known != names.end())
                return known->second;

            if ((int) names.size() == maxNames)
                return -1;

            const auto index = (int) names.size();
            names.emplace (name, index);
            return index;
        }

        // From '<' to the end of the start tag, noting whether content
        // follows ('>') or the element is empty ("/>").
        bool readStartTag (bool& hasContent)
        {
            ++pos;

            if (++elements > maxElements || indexOf (readName()) < 0)
                return false;

            std::uint64_t attributesSeen = 0;

            for (;;)
            {
                skipSpace();

                if (startsWith ("/>") || current() == '>')
                {
                    hasContent = current() == '>';
                    pos += hasContent ? 1 : 2;
                    return true;
                }

                if (! isNameChar (current()))
                    return false;

                const auto index = indexOf (readName());

                if (index < 0)
                    return false;

                const auto bit = std::uint64_t (1) << index;

                if ((attributesSeen & bit) != 0 || ++attributes > maxAttributes)
                    return false;

                attributesSeen |= bit;
                skipSpace();

                if (current() != '=')
                    return false;

                ++pos;
                skipSpace();

                if (! readQuotedValue())
                    return false;
            }
        }

        bool readQuotedValue()
        {
            const auto quote = current();

            if (quote != '"' && quote != '\'')
                return false;

            int escapes = 0;
            const auto start = ++pos;

            while (current() != quote)
            {
                if (pos >= text.size())
                    return false;

                if (current() == '&')
                {
                    bytesCopiedForReferences += pos - start;

                    if (bytesCopiedForReferences > (size_t) maxBytesCopiedForReferences || ! skipReference())
                        return false;

                    ++escapes;
                }
                else if (isWrittenAsReference (text[pos++]))
                {
                    ++escapes;
                }

                if (escapes > maxEscapesPerValue)
                    return false;
            }

            ++pos;
            return true;
        }

        // Character data up to the next '<', which must come before the end.
        bool skipText()
        {
            while (pos < text.size() && current() != '<')
            {
                if (! isSpace (current()) && ! inTextRun)
                {
                    inTextRun = true;

                    if (! countTextElement())
                        return false;
                }

                if (current() != '&')
                    ++pos;
                else if (++referencesInText > maxReferencesInText || ! skipReference())
                    return false;
            }

            return pos < text.size();
        }

        // One more of the text elements that JUCE's parser makes; false past the limit.
        bool countTextElement() { return ++textElements <= maxTextElements; }

        // From '&' past a complete reference: a name, '#' and decimal digits,
        // or "#x" and hexadecimal digits, then ';'. JUCE's parser steps one
        // character past a numeric reference that is cut short, which at the
        // end of the text is past the end of its buffer.
        bool skipReference()
        {
            ++pos;
            const bool numeric = current() == '#';
            const bool hex = numeric && (at (pos + 1) == 'x' || at (pos + 1) == 'X');
            pos += hex ? 2 : (numeric ? 1 : 0);

            const auto start = pos;

            for (; current() != ';'; ++pos)
                if (! (hex ? isHexDigit (current()) : numeric ? isDigit (current())
                                                              : isLetterOrDigit (current())))
                    return false;

            const bool hasDigitsOrName = pos > start;
            ++pos;
            return hasDigitsOrName;
        }

        const std::string_view text;
        size_t pos = 0;
        int elements = 0;
        int attributes = 0;
        int referencesInText = 0;
        int textElements = 0;
        bool inTextRun = false; // within a run of character data that makes a text element
        size_t bytesCopiedForReferences = 0;
        std::unordered_map<std::string_view, int> names;
    };
}

bool isAcceptable (const char* text, size_t length)
{
    return Scanner ({ text, length }).scan();
}
}
