#include "editor/PropertiesXml.h"

#include "processor/UntrustedXml.h"

namespace norvtolm
{
namespace
{
    constexpr const char* propertiesTag = "PROPERTIES";
}

juce::PropertySet readPropertiesFile (const juce::File& file)
{
    juce::PropertySet properties;

    if (const auto xml = readUntrustedXmlFile (file); xml != nullptr && xml->hasTagName (propertiesTag))
        properties.restoreFromXml (*xml);

    return properties;
}

bool writePropertiesFile (const juce::PropertySet& properties, const juce::File& file)
{
    if (file.isDirectory() || ! file.getParentDirectory().createDirectory())
        return false;

    return properties.createXml (propertiesTag)->writeTo (file);
}
}
