#pragma once

#include "processor/ParameterIds.h"
#include "processor/UntrustedXml.h"
#include "processor/XmlShape.h"
#include "tests/support/HostileXml.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/SmallStack.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/StateXml.h"
#include "tests/support/Watchdog.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <optional>

// Files that another program, a sync tool, a damaged disk or a shared download
// may leave where the plug-in reads XML from outside: the window's settings
// file and layout files, a preset, the startup default, or a host's session.
// One table for every such file: none of these may crash or hang the reader
// or change what it gives, and only the rows marked as read are read at all.

// Entries that each reader would take from a file it reads: for the settings
// file a default scale, a meter source and the peak readout, for a layout file
// a place for the compressor's threshold knob, and for a parameter tree (a
// state, a preset, the startup default) LINE at -6 dB. Each reader ignores the
// others' entries, so every file holds them all.
inline const juce::String userFileEntries = "  <VALUE name=\"layout_tolm_compThr\" val=\"10,20,88,84\"/>\n"
                                            "  <VALUE name=\"defaultScale\" val=\"1.5\"/>\n"
                                            "  <VALUE name=\"meterSource\" val=\"3\"/>\n"
                                            "  <VALUE name=\"showMeterValue\" val=\"1\"/>\n"
                                            "  "
                                            + paramElement (ParameterIds::lineGain, "value=\"-6\"") + "\n";

inline constexpr float lineGainOfUserFile = -6.0f;

inline juce::String wellFormedUserFile (const juce::String& padding = {})
{
    return hostilexml::propertiesText (userFileEntries, padding);
}

// Reading any row ends far within this on any machine, under the sanitizers
// too, where a reader whose cost grows with a power of the input's size never
// ends: the watchdog around each reading turns a hang into a named failure.
inline constexpr std::chrono::seconds readingLimit { 30 };

// Nor does reading any row raise the process's peak memory by this much: a
// reader that allocates what a text claims shows far past it.
inline constexpr double readingMemoryLimitMegabytes = 20.0;

inline juce::MemoryBlock utf8 (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// What lies in the file's place in a row that is no file of bytes.
enum class NotAFile
{
    folder,
    fifo,       // whose opening for reading waits for a writer
    endlessLink // a link to /dev/zero, which reports no size and reads without end
};

struct UserFileCase
{
    const char* what;
    bool isRead;                    // the entries of the file apply
    juce::MemoryBlock (*content)(); // null when no file of bytes lies in its place
    NotAFile notAFile = NotAFile::folder;
};

inline const UserFileCase userFileCases[] = {
    { "a well-formed file", true, []
      { return utf8 (wellFormedUserFile()); } },

    // JUCE's parser loops for ever on a processing instruction followed by text.
    { "a processing instruction followed by text", false, []
      { return utf8 ("<?xml version=\"1.0\"?><PROPERTIES>" + userFileEntries + "<?note?>x</PROPERTIES>"); } },

    // JUCE's parser expands the entities of a document type without bound.
    { "an entity-expansion document type", false, []
      {
          juce::String entities = "<!ENTITY e0 \"lol\">";

          for (int i = 1; i < 10; ++i)
              entities << "<!ENTITY e" << i << " \"" << juce::String::repeatedString ("&e" + juce::String (i - 1) + ";", 10) << "\">";

          return utf8 ("<?xml version=\"1.0\"?>\n<!DOCTYPE PROPERTIES [" + entities + "]>\n<PROPERTIES>\n" + userFileEntries
                       + "  <VALUE name=\"note\" val=\"&e9;\"/>\n</PROPERTIES>\n");
      } },

    { "random bytes", false, []
      {
          juce::Random random (21);
          juce::MemoryBlock bytes (4096);

          for (size_t i = 0; i < bytes.getSize(); ++i)
              bytes[i] = (char) random.nextInt (256);

          return bytes;
      } },

    { "a file cut short", false, []
      {
          const auto whole = wellFormedUserFile();
          return utf8 (whole.substring (0, whole.indexOf ("showMeterValue")));
      } },

    // One byte more than the reader takes, well-formed otherwise.
    { "a file over the size limit", false, []
      { return utf8 (wellFormedUserFile (juce::String::repeatedString (" ", maxUntrustedXmlBytes + 1 - (int) wellFormedUserFile().getNumBytesAsUTF8()))); } },

    // JUCE's parser descends once per level on the caller's stack.
    { "elements nested as deep as the reader takes", true, []
      { return utf8 (hostilexml::nestedText (userFileEntries, xmlshape::maxNesting, true)); } },
    { "elements nested one level deeper", false, []
      { return utf8 (hostilexml::nestedText (userFileEntries, xmlshape::maxNesting + 1, true)); } },
    { "elements nested 30000 deep", false, []
      { return utf8 (hostilexml::nestedText (userFileEntries, 30000, true)); } },
    { "elements nested 150000 deep and never closed", false, []
      { return utf8 (hostilexml::nestedText (userFileEntries, 150000, false)); } },

    // A check of repeated attributes by index costs the cube of their number.
    { "100000 attributes on one element", false, []
      { return utf8 (hostilexml::manyAttributesText (userFileEntries, 100000)); } },

    // JUCE's parser makes an object of each element: the reader takes as many
    // as hold a full layout file many times over, and no more.
    { "as many entries as the reader takes", true, []
      { return utf8 (hostilexml::manyEntriesText (userFileEntries, xmlshape::maxElements - 6)); } },
    { "30000 entries", false, []
      { return utf8 (hostilexml::manyEntriesText (userFileEntries, 30000)); } },
    { "1 MiB of empty siblings", false, []
      { return utf8 (hostilexml::filledText (userFileEntries, "<e/>", maxUntrustedXmlBytes)); } },

    // JUCE's parser makes a text element of each CDATA section and each run
    // of text, however short.
    { "as many CDATA sections as the reader takes", true, []
      { return utf8 (hostilexml::propertiesText (userFileEntries, juce::String::repeatedString ("<![CDATA[]]>", xmlshape::maxTextElements))); } },
    { "1 MiB of empty CDATA sections", false, []
      { return utf8 (hostilexml::filledText (userFileEntries, "<![CDATA[]]>", maxUntrustedXmlBytes)); } },
    { "1 MiB of text and CDATA pairs", false, []
      { return utf8 (hostilexml::filledText (userFileEntries, "x<![CDATA[]]>", maxUntrustedXmlBytes)); } },

    // JUCE's parser copies an attribute value so far at each reference in it.
    { "100000 references in one value", false, []
      { return utf8 (hostilexml::manyReferencesText (userFileEntries, 100000)); } },

    // JUCE's value-tree reader allocates what an attribute named "base64:..."
    // claims; the plug-in reads no such attribute.
    { "a base64 attribute claiming -1 bytes", true, []
      { return utf8 (hostilexml::propertiesText (userFileEntries, {}, hostilexml::base64Attributes ({ "-1" }))); } },
    { "a base64 attribute claiming 200000000 bytes", true, []
      { return utf8 (hostilexml::propertiesText (userFileEntries, {}, hostilexml::base64Attributes ({ "200000000" }))); } },
    { "a base64 attribute claiming 2000000000 bytes", true, []
      { return utf8 (hostilexml::propertiesText (userFileEntries, {}, hostilexml::base64Attributes ({ "2000000000" }))); } },
    { "eight base64 attributes claiming 100000000 bytes each", true, []
      {
          const auto size = "100000000";
          return utf8 (hostilexml::propertiesText (userFileEntries, {}, hostilexml::base64Attributes ({ size, size, size, size, size, size, size, size })));
      } },

    // As Windows editors save text.
    { "a UTF-8 byte-order mark", true, []
      {
          auto bytes = utf8 (wellFormedUserFile());
          bytes.insert ("\xef\xbb\xbf", 3, 0);
          return bytes;
      } },
    { "UTF-16, little-endian", true, []
      { return hostilexml::utf16 (wellFormedUserFile(), false); } },
    { "UTF-16, big-endian", true, []
      { return hostilexml::utf16 (wellFormedUserFile(), true); } },

    { "a declaration among the elements, followed by text", false, []
      { return utf8 (hostilexml::propertiesText (userFileEntries, "<?xml version=\"1.0\"?>x")); } },
    { "a three-byte overlong form", false, []
      {
          auto text = hostilexml::propertiesText (userFileEntries, "<e v=\"@\"/>").toStdString();
          text.replace (text.find ('@'), 1, "\xe0\x80\x80");
          return juce::MemoryBlock (text.data(), text.size());
      } },

    { "a folder in its place", false, nullptr, NotAFile::folder },

// Made with Linux's tools (tests/support/SpecialFiles.h); the Windows run
// puts them in place from the Linux side.
#if ! JUCE_WINDOWS
    { "a named pipe in its place", false, nullptr, NotAFile::fifo },
    { "a link to the endless device in its place", false, nullptr, NotAFile::endlessLink },
#endif
};

// Puts the row's file at a path whose folder exists: true when it lies there.
[[nodiscard]] inline bool put (const UserFileCase& c, const juce::File& file)
{
    if (c.content != nullptr)
    {
        const auto bytes = c.content();
        return file.replaceWithData (bytes.getData(), bytes.getSize());
    }

    switch (c.notAFile)
    {
        case NotAFile::folder:
            return file.createDirectory();
        case NotAFile::fifo:
            return file.deleteFile() && specialfiles::makeFifo (file);
        case NotAFile::endlessLink:
            return file.deleteFile() && specialfiles::makeLink (file, "/dev/zero");
    }

    return false;
}

// Runs a reading of the row on a small stack, under the watchdog's limit: how
// far it raised the peak memory, in megabytes, or none when no such thread
// could be started.
inline std::optional<double> readOnSmallStack (const UserFileCase& c, std::function<void()> reading)
{
    const Watchdog watchdog (c.what, readingLimit);
    const PeakMemoryGrowth memory;

    if (! runOnSmallStack (std::move (reading)))
        return {};

    return memory.megabytes();
}

// What lies at a path, to tell whether anything was written there. Only a
// regular file is opened: a FIFO would block.
inline juce::String onDisk (const juce::File& file)
{
    if (file.isDirectory())
        return "a folder";

    if (! isRegularFile (file))
        return file.isSymbolicLink() ? "a link to " + file.getLinkedTarget().getFullPathName() : juce::String (file.exists() ? "something else" : "nothing");

    juce::MemoryBlock bytes;
    return file.loadFileAsData (bytes) ? bytes.toBase64Encoding() : "nothing";
}
