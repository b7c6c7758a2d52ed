/*
 * Builds the per-user maker folder, the all-users maker folder and the product folder inside the
 * per-user one. Each is a child of a JUCE special location, or of the system configuration folder
 * on Linux and BSD.
 */
#include "processor/MakerFolders.h"

namespace
{
constexpr const char* makerFolderName = "Norv Audio";
constexpr const char* productFolderName = "Tolm Channel";
}

juce::File userMakerFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile (makerFolderName);
}

juce::File allUsersMakerFolder()
{
#if JUCE_LINUX || JUCE_BSD
    // JUCE's common application-data folder is /opt here, which holds programs, not settings.
    return juce::File ("/etc/xdg").getChildFile (makerFolderName);
#else
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory).getChildFile (makerFolderName);
#endif
}

juce::File productFolder()
{
    return userMakerFolder().getChildFile (productFolderName);
}
