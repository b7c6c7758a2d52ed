#include "editor/SettingsFile.h"

#include "editor/PropertiesXml.h"

namespace norvtolm
{
SettingsFile::SettingsFile (const juce::File& settingsFile, const juce::StringArray& knownKeys)
    : file (settingsFile)
{
    getAllProperties().addMap (readPropertiesFile (file, [&knownKeys] (const juce::String& key)
                                                   { return knownKeys.contains (key); }));
}

void SettingsFile::propertyChanged()
{
    // A file that cannot be written keeps its values in memory; the change
    // still holds for this session.
    writePropertiesFile (*this, file);
}
}
