#include "editor/layout/DesignSettings.h"

#include "editor/PropertiesXml.h"
#include "processor/MakerFolders.h"

#include <limits>

namespace norvsum
{
namespace
{
    // A decimal integer as C's atoi reads it (leading white space, an optional
    // sign, the digits up to the first other character, 0 without digits), but
    // saturating at the limits of int where atoi's result would be undefined.
    int integerOf (const juce::String& token)
    {
        auto p = token.getCharPointer();

        while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
            ++p;

        const bool negative = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        constexpr auto limit = (juce::int64) std::numeric_limits<int>::max() + 1;
        juce::int64 magnitude = 0;

        for (; *p >= '0' && *p <= '9'; ++p)
            magnitude = std::min (magnitude * 10 + (*p - '0'), limit);

        const auto value = negative ? -magnitude : magnitude;
        return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
    }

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
    static DesignSettings store (userMakerFolder().getChildFile (layoutFileName),
                                 allUsersMakerFolder().getChildFile (layoutFileName));
    return store;
}

// The files are read once, when the store is made: the window makes it just
// before its first layout query.
DesignSettings::DesignSettings (const juce::File& userLayoutFile, const juce::File& allUsersLayoutFile)
    : layoutEntries (norvtolm::readPropertiesFile (allUsersLayoutFile, isLayoutKey))
{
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

        if (tokens.size() == 4)
            return { integerOf (tokens[0]), integerOf (tokens[1]), integerOf (tokens[2]), integerOf (tokens[3]) };
    }

    if (const auto row = defaultBounds.find (id); row != defaultBounds.end())
        return row->second;

    return fallback;
}
}
