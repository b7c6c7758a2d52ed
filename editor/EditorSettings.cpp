#include "editor/EditorSettings.h"

#include "editor/WindowScale.h"
#include "processor/MakerFolders.h"

namespace norvtolm
{
namespace
{
    constexpr const char* defaultScaleKey = "defaultScale";
    constexpr const char* meterSourceKey = "meterSource";
    constexpr const char* showMeterValueKey = "showMeterValue";

    juce::PropertiesFile::Options settingsOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Sarnel Channel";
        options.filenameSuffix = ".settings";
        options.folderName = "Norv Audio";
        options.osxLibrarySubFolder = "Application Support/Norv Audio";
        options.commonToAllUsers = false;
        options.ignoreCaseOfKeyNames = false;
        options.doNotSave = false;
        options.millisecondsBeforeSaving = 3000;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return options;
    }

    int limitedMeterSource (int source)
    {
        return juce::jlimit ((int) outputPeak, (int) inputRms, source);
    }

    void store (const char* key, const juce::var& value)
    {
        auto& settings = getGlobalSettings();
        settings.setValue (key, value);
        settings.saveIfNeeded();
    }
}

juce::PropertiesFile& getGlobalSettings()
{
    // Shared by every instance, and destroyed with the module's other statics
    // when the host unloads the module, after its last instance: an object
    // never deleted would stay behind on the heap at every unload, with
    // nothing left to reach it. Every write is on disk already by then. It is
    // placed explicitly, since JUCE's default place on Linux is a visible
    // folder in the home folder.
    static juce::PropertiesFile settings (userMakerFolder().getChildFile ("Sarnel Channel.settings"), settingsOptions());
    return settings;
}

float readDefaultScale()
{
    return limitedScale ((float) getGlobalSettings().getDoubleValue (defaultScaleKey, 1.0));
}

void saveDefaultScale (float scale)
{
    store (defaultScaleKey, (double) limitedScale (scale));
}

int readMeterSource()
{
    return limitedMeterSource (getGlobalSettings().getIntValue (meterSourceKey, outputPeak));
}

void saveMeterSource (int source)
{
    store (meterSourceKey, limitedMeterSource (source));
}

bool readShowMeterValue()
{
    return getGlobalSettings().getBoolValue (showMeterValueKey, false);
}

void saveShowMeterValue (bool show)
{
    store (showMeterValueKey, show);
}
}
