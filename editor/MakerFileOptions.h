#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace norvtolm
{
// The options of the maker's properties files (the editor settings and the
// layout files): XML, keys that match in case only, saved at the latest 3 s
// after a change. The files are always given their place explicitly (see
// processor/MakerFolders.h), since JUCE's own default on Linux is a visible
// folder in the home folder; the name options only describe them.
inline juce::PropertiesFile::Options makerFileOptions (const juce::String& applicationName,
                                                       const juce::String& filenameSuffix,
                                                       const juce::String& osxLibrarySubFolder,
                                                       bool commonToAllUsers)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = filenameSuffix;
    options.folderName = "Norv Audio";
    options.osxLibrarySubFolder = osxLibrarySubFolder;
    options.commonToAllUsers = commonToAllUsers;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}
}
