/*
 * Resolves where each window element goes: it merges the two layout files once, at construction,
 * then falls back on the built-in rectangles and, after those, on the caller's rectangle.
 */
#include "editor/layout/DesignSettings.h"

#include "editor/PropertiesXml.h"
#include "processor/MakerFolders.h"
#include "processor/TextValues.h"

namespace norvsum
{
namespace
{
    bool isLayoutKey (const juce::String& key)
    {
        return key.startsWith (DesignSettings::layoutKeyPrefix);
    }
}

juce::String elementIdOf (const juce::String& parameterId)
{
    return "tolm_" + parameterId;
}

DesignSettings& DesignSettings::instance()
{
    // Made on the first call only; both files share one name and differ only by folder.
    static DesignSettings store (userMakerFolder().getChildFile (layoutFileName),
                                 allUsersMakerFolder().getChildFile (layoutFileName));
    return store;
}

// The files are read once, when the store is made: the window makes it just
// before its first layout query.
DesignSettings::DesignSettings (const juce::File& userLayoutFile, const juce::File& allUsersLayoutFile)
    : layoutEntries (norvtolm::readPropertiesFile (allUsersLayoutFile, isLayoutKey))
{
    // A key found in both files takes the per-user value; keys found only in the all-users file
    // remain.
    for (auto& [key, value] : norvtolm::readPropertiesFile (userLayoutFile, isLayoutKey))
        layoutEntries.insert_or_assign (key, value);
}

juce::Rectangle<int> DesignSettings::boundsFor (const juce::String& id, juce::Rectangle<int> fallback) const
{
    const auto found = layoutEntries.find (layoutKeyPrefix + id);
    const auto entry = found != layoutEntries.end() ? found->second : juce::String();

    if (entry.isNotEmpty())
    {
        juce::StringArray tokens;
        tokens.addTokens (entry, ",", "");

        // Only exactly four comma-separated parts count: "10,20,86,82" gives that rectangle, while
        // "10,20,86" or an empty value falls through to the built-in rectangle.
        if (tokens.size() == 4)
            return { readLeadingInteger (tokens[0]), readLeadingInteger (tokens[1]), readLeadingInteger (tokens[2]), readLeadingInteger (tokens[3]) };
    }

    if (const auto row = defaultBounds.find (id); row != defaultBounds.end())
        return row->second;

    return fallback;
}
}
