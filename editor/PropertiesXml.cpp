/*
 * Reading keeps only the VALUE children of a PROPERTIES root that carry a "val" attribute and a
 * name the caller's predicate accepts. Writing first makes sure the file's folder exists and then
 * replaces the file with the set's own XML under the same root tag.
 */
#include "editor/PropertiesXml.h"

#include "processor/UntrustedXml.h"

namespace norvtolm
{
namespace
{
    constexpr const char* propertiesTag = "PROPERTIES";
}

std::map<juce::String, juce::String> readPropertiesFile (const juce::File& file,
                                                         const std::function<bool (const juce::String& key)>& isKnownKey)
{
    std::map<juce::String, juce::String> entries;
    const auto xml = readUntrustedXmlFile (file);

    // A file the guarded reader refuses and one whose root is some other element both give the
    // same empty map.
    if (xml == nullptr || ! xml->hasTagName (propertiesTag))
        return entries;

    for (const auto* value : xml->getChildWithTagNameIterator ("VALUE"))
        if (const auto key = value->getStringAttribute ("name"); value->hasAttribute ("val") && isKnownKey (key))
            entries.insert_or_assign (key, value->getStringAttribute ("val"));

    return entries;
}

bool writePropertiesFile (const juce::PropertySet& properties, const juce::File& file)
{
    // createDirectory reports success for a folder that is already there, so only a folder that
    // cannot be made, or a folder standing at the file's own path, stops the write.
    if (file.isDirectory() || ! file.getParentDirectory().createDirectory())
        return false;

    return properties.createXml (propertiesTag)->writeTo (file);
}
}
