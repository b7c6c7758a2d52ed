#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <map>

// The maker's properties files (the window's settings file and its layout
// files) in JUCE's XML properties format: a PROPERTIES element holding one
// VALUE element per entry, with the attributes "name" and "val".
//
// These files come from outside the plug-in as a preset does: another program,
// a sync tool or a damaged disk may have written them. JUCE's PropertiesFile
// hands its file to JUCE's XML parser as it opens, and some files make that
// parser loop for ever, inside the window's constructor. So no PropertiesFile
// is made over them: they are read through the plug-in's guarded XML reader
// (processor/UntrustedXml.h) and written with JUCE's own property-set XML.
namespace norvtolm
{
// The entries of a properties file under the keys its reader knows, a later
// entry under a key replacing an earlier one. Entries under other keys are
// ignored, so that no number of them slows the reading. A file that is
// missing, or that the guarded reader refuses (too large, not strict UTF-8,
// not acceptable XML) or that is not a properties file counts as absent: no
// entries.
std::map<juce::String, juce::String> readPropertiesFile (const juce::File& file,
                                                         const std::function<bool (const juce::String& key)>& isKnownKey);

// Writes every entry of the set to the file, replacing it whole through a
// temporary file and creating its folder when missing. False when it could
// not be written (a folder in its place, a folder that cannot be made).
bool writePropertiesFile (const juce::PropertySet& properties, const juce::File& file);
}
