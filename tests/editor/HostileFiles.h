#pragma once

#include "processor/UntrustedXml.h"

#include <juce_core/juce_core.h>

// Files that another program, a sync tool or a damaged disk may leave where
// the window looks for its settings file or a layout file, in JUCE's XML
// properties format or not. One table for every such file: none of these may
// hang the window or change what it shows, and only the first, well-formed one
// is read at all.

// Entries that the window would show if it took them: a default scale, a
// meter source and the peak readout for the settings file, and a place for
// the compressor's threshold knob for a layout file. Each file ignores the
// other's keys, so both kinds of file hold them all.
inline const char* const userFileEntries = "  <VALUE name=\"layout_tolm_compThr\" val=\"10,20,88,84\"/>\n"
                                           "  <VALUE name=\"defaultScale\" val=\"1.5\"/>\n"
                                           "  <VALUE name=\"meterSource\" val=\"3\"/>\n"
                                           "  <VALUE name=\"showMeterValue\" val=\"1\"/>\n";

inline juce::String wellFormedUserFile (const juce::String& padding = {})
{
    return juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n") + userFileEntries + padding + "</PROPERTIES>\n";
}

struct UserFileCase
{
    const char* what;
    bool isRead;                     // the well-formed file, whose entries apply
    void (*put) (const juce::File&); // puts it at a path whose folder exists
};

inline const UserFileCase userFileCases[] = {
    { "a well-formed file", true, [] (const juce::File& f)
      { f.replaceWithText (wellFormedUserFile()); } },

    // JUCE's parser loops for ever on a processing instruction followed by text.
    { "a processing instruction followed by text", false, [] (const juce::File& f)
      { f.replaceWithText (juce::String ("<?xml version=\"1.0\"?><PROPERTIES>") + userFileEntries + "<?note?>x</PROPERTIES>"); } },

    // JUCE's parser expands the entities of a document type without bound.
    { "an entity-expansion document type", false, [] (const juce::File& f)
      {
          juce::String entities = "<!ENTITY e0 \"lol\">";

          for (int i = 1; i < 10; ++i)
              entities << "<!ENTITY e" << i << " \"" << juce::String::repeatedString ("&e" + juce::String (i - 1) + ";", 10) << "\">";

          f.replaceWithText ("<?xml version=\"1.0\"?>\n<!DOCTYPE PROPERTIES [" + entities + "]>\n<PROPERTIES>\n" + userFileEntries
                             + "  <VALUE name=\"note\" val=\"&e9;\"/>\n</PROPERTIES>\n");
      } },

    { "random bytes", false, [] (const juce::File& f)
      {
          juce::Random random (21);
          juce::MemoryBlock bytes (4096);

          for (size_t i = 0; i < bytes.getSize(); ++i)
              bytes[i] = (char) random.nextInt (256);

          f.replaceWithData (bytes.getData(), bytes.getSize());
      } },

    { "a file cut short", false, [] (const juce::File& f)
      {
          const auto whole = wellFormedUserFile();
          f.replaceWithText (whole.substring (0, whole.indexOf ("showMeterValue")));
      } },

    // One byte more than the reader takes, well-formed otherwise.
    { "a file over the size limit", false, [] (const juce::File& f)
      {
          const auto padding = (int) maxUntrustedXmlFileSize + 1 - (int) wellFormedUserFile().getNumBytesAsUTF8();
          f.replaceWithText (wellFormedUserFile (juce::String::repeatedString (" ", padding)));
      } },

    { "a folder in its place", false, [] (const juce::File& f)
      { f.createDirectory(); } },
};

// What lies at a path, to tell whether anything was written there.
inline juce::String onDisk (const juce::File& file)
{
    if (file.isDirectory())
        return "a folder";

    juce::MemoryBlock bytes;
    return file.loadFileAsData (bytes) ? bytes.toBase64Encoding() : "nothing";
}
