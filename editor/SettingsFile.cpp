#include "editor/SettingsFile.h"

#include "editor/PropertiesXml.h"

namespace norvtolm
{
SettingsFile::SettingsFile (const juce::File& settingsFile)
    : juce::PropertySet (readPropertiesFile (settingsFile)),
      file (settingsFile)
{
}

void SettingsFile::propertyChanged()
{
    // A file that cannot be written keeps its values in memory; the change
    // still holds for this session.
    writePropertiesFile (*this, file);
}
}
